#pragma once
// Effect objects shown inside a view's UI (panels and custom components): an object
// template instantiated under a graph node's display object at (w/2, h/2, 100), shown
// through the node's scene-object wrapper and recorded under its url.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graph.h"

struct EffData {
    engine::Ref<ui::Graph> holder;
    engine::Ref<engine::GameObject> eff;
};

class ViewEffects {
public:
    using Callback = std::function<void(engine::GameObject*)>;

    // Loads the template; when it arrives and `owner` still lives, the instance is made,
    // recorded and, for duration > 0, removed after duration seconds (framework timer
    // owned by the owner's display object). `callback` gets the instance, or null when the
    // owner is gone or nothing loaded. `owner` must own this list.
    void add(ui::Node* owner, const std::string& url, ui::Graph* holder, float duration, float scale,
             std::optional<float> rotation, Callback callback);
    // Destroys (deferred) every instance of url shown in holder and drops those records.
    void remove(const std::string& url, const ui::Graph* holder);
    // Destroys every instance and clears the records.
    void removeAll();

    std::map<std::string, std::vector<EffData>> effs;
};
