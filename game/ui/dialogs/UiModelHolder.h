#pragma once
// 3D models shown inside dialogs: a holder object under a graph node's display object at
// local (0, 0, -300), tilted -20 degrees about x, wrapped as the graph's native object
// (the wrapper's display at z 1024); models are placed under it at local 0, turned
// (0, 200, 0), on render layer "UI", their animators on real time where the dialog pauses
// the game.
//
// The static pair serves dialogs that keep several holders of their own; an instance keeps
// one holder and its current model, and load() fetches the template from the background
// download queue first, dropping it when the holder is gone by then.
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class PrefabAsset;
}
namespace ui {
class Graph;
class ObjectWrapper;
}  // namespace ui

class UiModelHolder : public engine::Lifetime {
public:
    // The holder under the graph (null without a graph or display object); `wrapper`
    // receives the wrapper the graph now owns.
    static engine::GameObject* create(ui::Graph* graph, const char* name, ui::ObjectWrapper*& wrapper);
    // An instance of the template under `holder` with the given scale; the renderers of
    // `wrapper` are cached again. Null when the holder or the template is missing.
    static engine::GameObject* place(engine::GameObject* holder, const std::shared_ptr<engine::PrefabAsset>& prefab,
                                     float scale, bool unscaledAnimation, ui::ObjectWrapper* wrapper);

    // Builds this holder's root under the graph; false without a graph or display.
    bool attach(ui::Graph* graph);
    // Places a model under the root, animators on real time.
    engine::GameObject* place(const std::shared_ptr<engine::PrefabAsset>& prefab, float scale);
    void load(const std::string& prefabPath, float scale);

    engine::GameObject* root() const { return root_.get(); }
    engine::GameObject* model() const { return model_.get(); }

private:
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::GameObject> model_;
    ui::ObjectWrapper* wrapper_ = nullptr;
};
