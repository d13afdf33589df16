#pragma once
// Click binding of views: debounce on the game clock by the node's clickDeltaTime, the
// node's click sound (or the default one; none for "NO_CLICK_SOUND"), the handler, and
// the end of the click's propagation.
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "platform/engine/Fields.h"

namespace ui {
class Node;
}

struct ExportViewTool {
    static constexpr const char* NO_CLICK_SOUND = "NO_CLICK_SOUND";
    // "" until the splash scene sets the file name of the default click sound.
    static inline std::string default_click_sound;

    // On each click of `node`: when its clickDeltaTime > 0 and the game clock is below the
    // last accepted time + clickDeltaTime, the click is ignored (and goes on propagating);
    // otherwise the sound plays, `callback` runs and the propagation stops.
    static void bindClickFunc(ui::Node* node, std::function<void()> callback);
    static void setDefaultClickSound(const std::string& soundName) { default_click_sound = soundName; }
    // Sets a field of the object's field list (T::fieldList()) by name, ignoring case, from
    // a value of the field's type; false when there is no such field or the value does not fit.
    template <class T>
    static bool SetPropertyValue(const std::string& funcName, T& objectInstance, const engine::Json& value) {
        for (const auto& f : T::fieldList()) {
            if (!sameIgnoringCase(f.name, funcName)) continue;
            return f.set(&objectInstance, value, engine::FieldContext{});
        }
        return false;
    }
    static bool sameIgnoringCase(const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    static void playDefaultClickSound() {}
    static void bindViewToObject(void*, void*) {}
    static void loadExportNode(void*, void*, void*) {}

    static void reset();
};
