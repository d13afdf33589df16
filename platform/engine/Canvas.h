#pragma once
// The engine's canvas widgets, headless: canvases with sort orders, rect transforms,
// images, texts with fonts, buttons, input fields, dropdowns, scroll views, masks and
// event triggers. Nothing draws; each widget keeps its state and offers the hook that a
// user's action would fire (Button::click, InputField::setText, Dropdown::select,
// EventTrigger::fire), so tests and the runner can read and press them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TextMesh.h"

namespace engine {

class GameObject;

// A list of listeners called in the order added (the widgets' events).
template <class... Args>
class CanvasEvent {
public:
    using Listener = std::function<void(Args...)>;
    void addListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Calls a snapshot, so listeners may add or clear listeners meanwhile.
    void invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& fn : snapshot)
            if (fn) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    int renderMode = static_cast<int>(RenderMode::ScreenSpaceOverlay);
    int sortingOrder = 0;
    const FieldList* templateFields() const override;
};

class CanvasScaler : public Component {
public:
    enum ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    int uiScaleMode = ConstantPixelSize;
    Vector2 referenceResolution{800, 600};
    const FieldList* templateFields() const override;
};

class GraphicRaycaster : public Component {};

// Size and anchoring of a canvas element; its local position is the transform's.
class RectTransform : public Component {
public:
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // Anchors (0,0)-(1,1) with no size difference and no offset.
    void stretchToFill();
    const FieldList* templateFields() const override;

    // The object's rect transform, added when it has none.
    static RectTransform& of(GameObject& obj);
};

class Font : public Asset {
public:
    Font(std::string name, int size = 0) : Asset(std::move(name)), size_(size) {}
    AssetKind kind() const override { return AssetKind::Other; }
    int size() const { return size_; }

    // An installed operating-system font, or null when the system has none of that name.
    static std::shared_ptr<Font> createDynamicFontFromOSFont(const std::string& name, int size);
    // The font resource at path (registered in Resources), else one stand-in font of that name.
    static std::shared_ptr<Font> loadResource(const std::string& path);
    // Names of the installed system fonts (none by default).
    static void setInstalledOSFonts(std::vector<std::string> names);
    static const std::vector<std::string>& installedOSFonts();

private:
    int size_;
};

class Graphic : public Component {
public:
    Color color = Color::white();
};

class Image : public Graphic {
public:
    const FieldList* templateFields() const override;
};

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Line count times 1.2 font sizes: the height that fits the text.
    float preferredHeight() const;
    const FieldList* templateFields() const override;
};

class Button : public Component {
public:
    bool interactable = true;
    CanvasEvent<> onClick;
    // A user's click: runs the listeners when the button is interactable, enabled and
    // its object active in the hierarchy; returns whether it did.
    bool click();
    const FieldList* templateFields() const override;
};

class InputField : public Component {
public:
    const std::string& text() const { return text_; }
    // Sets the text; a change fires onValueChanged with the new text.
    void setText(const std::string& value);
    // Without firing onValueChanged.
    void setTextWithoutNotify(const std::string& value) { text_ = value; }
    CanvasEvent<const std::string&> onValueChanged;
    CanvasEvent<const std::string&> onEndEdit;
    const FieldList* templateFields() const override;

private:
    std::string text_;
};

class Dropdown : public Component {
public:
    std::vector<std::string> options;
    int value = 0;
    CanvasEvent<int> onValueChanged;
    void clearOptions() { options.clear(); }
    void addOptions(const std::vector<std::string>& more) { options.insert(options.end(), more.begin(), more.end()); }
    // A user's choice: sets value and fires onValueChanged; false for an index out of range.
    bool select(int index);
    const FieldList* templateFields() const override;
};

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

class ScrollRect : public Component {
public:
    bool horizontal = false;
    bool vertical = true;
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    const FieldList* templateFields() const override;
};

// Grows the element to its text's preferred size.
class ContentSizeFitter : public Component {
public:
    enum FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    int verticalFit = Unconstrained;
    int horizontalFit = Unconstrained;
    // Applies the fit now (the height of the Text on the same object).
    void fit();
    void lateUpdate() override { fit(); }
    const FieldList* templateFields() const override;
};

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Select, Deselect, Submit };

class EventTrigger : public Component {
public:
    struct Entry {
        EventTriggerType eventID;
        std::function<void()> callback;
    };
    std::vector<Entry> triggers;
    void add(EventTriggerType type, std::function<void()> callback) { triggers.push_back({type, std::move(callback)}); }
    // A user's action of that type: runs the entries of the type in order; returns how many ran.
    int fire(EventTriggerType type);
};

// Lookups over a canvas tree.
struct CanvasTree {
    // The T on the first descendant named `name` (depth first), or on the root itself.
    template <class T>
    static T* find(GameObject& root, const std::string& name);
    // Clicks the button on the named descendant; false when there is none or it refused.
    static bool click(GameObject& root, const std::string& name);
    // Text of the named descendant's Text, "" when none.
    static std::string text(GameObject& root, const std::string& name);
};

}  // namespace engine

#include "platform/engine/GameObject.h"

namespace engine {
template <class T>
T* CanvasTree::find(GameObject& root, const std::string& name) {
    GameObject* obj = root.name() == name ? &root : root.findInDescendants(name);
    return obj ? obj->getComponent<T>() : nullptr;
}
}  // namespace engine
