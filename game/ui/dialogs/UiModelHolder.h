#pragma once
// A 3D model shown inside a dialog's graph: a root object under the graph's display object
// at (0, 0, -300), tilted (-20, 0, 0), wrapped for the UI (display z 1024). place() puts a
// template's instance under the root on the UI render layer, animator on unscaled time,
// at the given uniform scale turned (0, 200, 0); load() fetches the template from the
// background download queue first and drops it when the holder is gone by then.
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Asset.h"

namespace ui {
class Graph;
class ObjectWrapper;
}  // namespace ui

class UiModelHolder : public engine::Lifetime {
public:
    // Builds the root and the wrapper under the graph; false without a graph or display.
    bool attach(ui::Graph* graph);
    engine::GameObject* place(const std::shared_ptr<engine::PrefabAsset>& prefab, float scale);
    void load(const std::string& prefabPath, float scale);

    engine::GameObject* root() const { return root_.get(); }
    engine::GameObject* model() const { return model_.get(); }

private:
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::GameObject> model_;
    ui::ObjectWrapper* wrapper_ = nullptr;
};
