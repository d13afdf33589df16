/*
 * Loads effect templates, shows their instances inside graph nodes and destroys them again. add
 * starts the load and finishes in its completion, where the instance is placed, wrapped and
 * recorded in effs; a timer, remove or removeAll takes it out later. Completion and timer both run
 * after add has returned, so they hold engine::Refs to owner and holder and test the owner before
 * using this list, which lives no longer than its owner.
 */
#include "framework/view/ViewEffects.h"

#include <memory>

#include "framework/core/Timer.h"
#include "framework/res/ResLoader.h"
#include "platform/engine/Template.h"

void ViewEffects::add(ui::Node* owner, const std::string& url, ui::Graph* holder, float duration, float scale,
                      std::optional<float> rotation, Callback callback) {
    engine::Ref<ui::Node> ownerRef(owner);
    engine::Ref<ui::Graph> holderRef(holder);
    ResLoader::loadRes<engine::PrefabAsset>(url, [this, ownerRef, holderRef, url, duration, scale, rotation,
                                                  callback](std::shared_ptr<engine::PrefabAsset> prefab) {
        ui::Node* own = ownerRef.get();
        ui::Graph* h = holderRef.get();
        if (!own || !prefab || !h || !h->displayObject()) {
            if (callback) callback(nullptr);
            return;
        }
        engine::GameObject* inst = engine::instantiate(prefab->root, h->displayObject());
        if (!inst) {
            if (callback) callback(nullptr);
            return;
        }
        auto& t = inst->transform();
        // Centres the instance in the graph: a 200 x 80 holder gives (100, 40, 100).
        t.setLocalPosition({h->width() / 2, h->height() / 2, 100});
        t.setLocalScale({scale, scale, scale});
        if (rotation) t.setLocalEulerAngles({0, 0, *rotation});
        h->setNativeObject(std::make_unique<ui::ObjectWrapper>(inst));
        effs[url].push_back(EffData{holderRef, engine::Ref<engine::GameObject>(inst)});
        // With a duration of 0 or less no timer is made, and the effect stays until remove or
        // removeAll.
        if (duration > 0) {
            Timer::callLater(
                duration,
                [this, ownerRef, holderRef, url] {
                    if (ownerRef) remove(url, holderRef.get());
                },
                own->displayObject());
        }
        if (callback) callback(inst);
    });
}

void ViewEffects::remove(const std::string& url, const ui::Graph* holder) {
    auto it = effs.find(url);
    if (it == effs.end()) return;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end();) {
        // Records match by holder, not by instance, so two effects of one url in the same graph go
        // together. A null holder matches records whose graph has gone, which is what the timer
        // passes when the graph died first.
        if (e->holder.get() == holder || (!e->holder && !holder)) {
            if (auto* go = e->eff.get()) engine::destroy(go);
            e = list.erase(e);
        } else {
            ++e;
        }
    }
    // Drops the url's empty entry; `list` refers into it and must not be used afterwards.
    if (list.empty()) effs.erase(it);
}

void ViewEffects::removeAll() {
    for (auto& [url, list] : effs)
        for (auto& e : list)
            if (auto* go = e.eff.get()) engine::destroy(go);
    effs.clear();
}
