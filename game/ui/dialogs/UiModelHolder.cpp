/*
 * Hangs a 3D model into a UI graph in two stages. attach() builds the root and its wrapper, then
 * place() or load() puts a prefab instance under that root; without a root both do nothing, so
 * attach() has to come first.
 */
#include "game/ui/dialogs/UiModelHolder.h"

#include "framework/helpers/Tools3D.h"
#include "framework/res/mgrDownload.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Template.h"
#include "platform/ui/Graph.h"

bool UiModelHolder::attach(ui::Graph* graph) {
    if (!graph || !graph->displayObject()) return false;
    engine::GameObject* root = engine::GameObject::create("modelRoot", graph->displayObject());
    root->transform().setLocalPosition({0, 0, -300});
    root->transform().setLocalEulerAngles({-20, 0, 0});
    auto wrapper = std::make_unique<ui::ObjectWrapper>(root);
    wrapper->cacheRenderers();
    // The graph takes ownership of the wrapper on the next line; this raw pointer is kept so
    // place() can refresh the renderers later.
    wrapper_ = wrapper.get();
    graph->setNativeObject(std::move(wrapper));
    // Only z is changed here; x and y stay as they are after the wrapper was set.
    const engine::Vector3 pos = root->transform().localPosition();
    root->transform().setLocalPosition({pos.x, pos.y, 1024});
    root_ = root;
    return true;
}

engine::GameObject* UiModelHolder::place(const std::shared_ptr<engine::PrefabAsset>& prefab, float scale) {
    engine::GameObject* root = root_.get();
    if (!root || !prefab) return nullptr;
    engine::GameObject* model = engine::instantiate(prefab->root, root);
    if (!model) return nullptr;
    model->setActive(true);
    // Unscaled time keeps the model animating while a dialog holds the game's time scale at 0. The
    // search includes inactive children.
    if (auto* animator = model->getComponentInChildren<engine::Animator>(true))
        animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    Tools3D::setAllLayer(model, engine::layerFromName("UI"));
    model->transform().setLocalPosition({0, 0, 0});
    model->transform().setLocalScale({scale, scale, scale});
    model->transform().setLocalEulerAngles({0, 200, 0});
    // The renderers cached in attach() predate this model, so they are collected again.
    if (wrapper_) wrapper_->cacheRenderers();
    model_ = model;
    return model;
}

void UiModelHolder::load(const std::string& prefabPath, float scale) {
    if (prefabPath.empty() || !root_) return;
    engine::Ref<UiModelHolder> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(prefabPath, [self, scale](std::shared_ptr<engine::PrefabAsset> prefab) {
        if (UiModelHolder* h = self.get()) h->place(prefab, scale);
    });
}
