#pragma once
// 3D models shown inside dialogs: a holder object under a graph node's display object at
// local (0, 0, -300), tilted -20 degrees about x, wrapped as the graph's native object
// (display z 1024); models are placed under it at local 0, turned (0, 200, 0), on render
// layer "UI", their animators on real time where the dialog pauses the game.
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/ui/Graph.h"

namespace engine {
class PrefabAsset;
}

struct UiModelHolder {
    // The holder under the graph (null without a graph or display object); `wrapper`
    // receives the wrapper the graph now owns.
    static engine::GameObject* create(ui::Graph* graph, const char* name, ui::ObjectWrapper*& wrapper);
    // An instance of the template under `holder` with the given scale; the renderers of
    // `wrapper` are cached again. Null when the holder or the template is missing.
    static engine::GameObject* place(engine::GameObject* holder, const std::shared_ptr<engine::PrefabAsset>& prefab,
                                     float scale, bool unscaledAnimation, ui::ObjectWrapper* wrapper);
};
