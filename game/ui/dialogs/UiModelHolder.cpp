#include "game/ui/dialogs/UiModelHolder.h"

#include "framework/helpers/Tools3D.h"
#include "framework/res/mgrDownload.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Template.h"
#include "platform/ui/Graph.h"

engine::GameObject* UiModelHolder::create(ui::Graph* graph, const char* name, ui::ObjectWrapper*& wrapper) {
    wrapper = nullptr;
    if (!graph || !graph->displayObject()) return nullptr;
    engine::GameObject* root = engine::GameObject::create(name, graph->displayObject());
    root->transform().setLocalPosition({0, 0, -300});
    root->transform().setLocalEulerAngles({-20, 0, 0});
    auto w = std::make_unique<ui::ObjectWrapper>(root);
    w->cacheRenderers();
    wrapper = w.get();
    graph->setNativeObject(std::move(w));
    // The wrapper's display sits in front of the dialog.
    if (engine::Transform* t = graph->displayTransform()) {
        const engine::Vector3 p = t->localPosition();
        t->setLocalPosition({p.x, p.y, 1024});
    }
    return root;
}

engine::GameObject* UiModelHolder::place(engine::GameObject* holder, const std::shared_ptr<engine::PrefabAsset>& prefab,
                                         float scale, bool unscaledAnimation, ui::ObjectWrapper* wrapper) {
    if (!holder || !prefab) return nullptr;
    engine::GameObject* model = engine::instantiate(prefab->root, holder);
    if (!model) return nullptr;
    model->setActive(true);
    if (unscaledAnimation)
        for (engine::Animator* a : model->getComponentsInChildren<engine::Animator>(true))
            a->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    Tools3D::setAllLayer(model, engine::layerFromName("UI"));
    model->transform().setLocalPosition({0, 0, 0});
    model->transform().setLocalScale({scale, scale, scale});
    model->transform().setLocalEulerAngles({0, 200, 0});
    if (wrapper) wrapper->cacheRenderers();
    return model;
}

bool UiModelHolder::attach(ui::Graph* graph) {
    root_ = create(graph, "modelRoot", wrapper_);
    return root_.get() != nullptr;
}

engine::GameObject* UiModelHolder::place(const std::shared_ptr<engine::PrefabAsset>& prefab, float scale) {
    engine::GameObject* model = place(root_.get(), prefab, scale, true, wrapper_);
    if (model) model_ = model;
    return model;
}

void UiModelHolder::load(const std::string& prefabPath, float scale) {
    if (prefabPath.empty() || !root_) return;
    engine::Ref<UiModelHolder> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(prefabPath, [self, scale](std::shared_ptr<engine::PrefabAsset> prefab) {
        if (UiModelHolder* h = self.get()) h->place(prefab, scale);
    });
}
