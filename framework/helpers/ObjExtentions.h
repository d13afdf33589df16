#pragma once
// Anchoring of UI nodes to the screen edges, node and scene-object shortcuts, the
// depth-first child search of scene objects and small list and dictionary helpers.
//
// Anchoring: the root's extra size over the 720 x 1280 design splits evenly to both
// sides; the height counts at most 1680 (the width is not limited). A node's position
// before its first anchoring is recorded once (hasOriginPos, originX, originY); every
// later anchoring starts from it, so anchoring again does not drift.
#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Node.h"

struct ObjExtentions {
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;
    static constexpr float kMaxAnchorHeight = 1680;

    // (root width - 720) / 2
    static float uiOffsetX();
    // (min(root height, 1680) - 1280) / 2
    static float uiOffsetY();

    static void initOriginPos(ui::Node* node);
    static void WidgetLeftTop(ui::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetRightTop(ui::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetLeftBottom(ui::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetRightBottom(ui::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetLeft(ui::Node* node) { WidgetLeftTop(node, false, true); }
    static void WidgetRight(ui::Node* node) { WidgetRightTop(node, false, true); }
    static void WidgetTop(ui::Node* node) { WidgetLeftTop(node, true, false); }
    static void WidgetBottom(ui::Node* node) { WidgetLeftBottom(node, true, false); }

    // Stage position of the node's local point (0, 0).
    static engine::Vector2 GetGlobalPosition(const ui::Node* obj);
    // The engine transform behind the node's display object (null without one).
    static engine::Transform* GetTransform(const ui::Node* obj);
    // Removes the node from its parent without disposing it.
    static void RemoveSelf(ui::Node* obj);
    // Deferred destruction (end of frame) / destruction now.
    static void DestorySelf(engine::GameObject* go);
    static void DestorySelf(engine::Component* c);
    static void DestorySelfImm(engine::GameObject* go);
    static void DestorySelfImm(engine::Component* c);
    // Depth first below go (go itself not tested): each child, then its whole subtree,
    // before the next sibling; null when none matches.
    static engine::GameObject* FindChild(const engine::GameObject* go, std::string_view name);
    // Shows the texture at url in the loader once it arrives (nothing for an empty url,
    // a missing or disposed loader, or a missing texture).
    static void loadFromAA(ui::Loader* loader, const std::string& url);

    template <class L>
    static L Clone(const L& list) {
        return L(list.begin(), list.end());
    }
    template <class V>
    static std::vector<std::string> GetKeys(const std::map<std::string, V>& map) {
        std::vector<std::string> keys;
        for (const auto& kv : map) keys.push_back(kv.first);
        return keys;
    }
    template <class V>
    static std::vector<std::string> GetKeys(const std::unordered_map<std::string, V>& map) {
        std::vector<std::string> keys;
        for (const auto& kv : map) keys.push_back(kv.first);
        return keys;
    }
    template <class M>
    static std::vector<typename M::mapped_type> GetValues(const M& dic) {
        std::vector<typename M::mapped_type> values;
        for (const auto& kv : dic) values.push_back(kv.second);
        return values;
    }
    template <class T, class U>
    static int IndexOf(const std::vector<T>& list, const U& item) {
        auto it = std::find(list.begin(), list.end(), item);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    }
    template <class T, class U>
    static bool Contains(const std::vector<T>& list, const U& item) {
        return IndexOf(list, item) >= 0;
    }
};
