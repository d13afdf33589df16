/*
 * Loads a prefab under a holder object and drives the particle systems found in it. The
 * constructor creates the holder and starts the load; play, stop and setOrderInLayer do nothing
 * until its callback has filled ps.
 */
#include "framework/helpers/GEffect.h"

#include "framework/core/Timer.h"
#include "framework/res/ResLoader.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"

GEffect::GEffect(const std::string& url, OnLoad onLoad) {
    auto slash = url.find_last_of("/\\");
    // The url "fx/ui/star" names the holder "star"; without a slash the whole url is used.
    holderObject = engine::GameObject::create(slash == std::string::npos ? url : url.substr(slash + 1));
    load(url, std::move(onLoad));
}

GEffect::~GEffect() { *alive_ = false; }

void GEffect::load(const std::string& url, OnLoad onLoad) {
    if (url.empty()) return;
    // alive_ is the sole owner of the flag, so the weak pointer expires with the effect and the
    // callback can test it before touching members.
    std::weak_ptr<bool> alive = alive_;
    ResLoader::loadRes<engine::PrefabAsset>(url, [this, alive, onLoad = std::move(onLoad)](
                                                     std::shared_ptr<engine::PrefabAsset> prefab) {
        // When several loads overlap, the first to fill ps wins.
        if (!alive.lock() || isDisposed || loaded() || !prefab) return;
        engine::GameObject* holder = holderObject.get();
        if (!holder) return;
        engine::GameObject* inst = engine::instantiate(prefab->root, holder);
        if (!inst) return;
        std::vector<engine::Ref<engine::ParticleSystem>> list;
        for (auto* p : inst->getComponentsInChildren<engine::ParticleSystem>(false)) list.emplace_back(p);
        ps = std::move(list);
        // Runs after ps is set, so the callback may already call play.
        if (onLoad) onLoad(*this);
    });
}

void GEffect::play(float time) {
    if (!ps) return;
    for (auto& p : *ps)
        if (p) p->play();
    if (time > 0) {
        std::weak_ptr<bool> alive = alive_;
        Timer::callLater(
            time,
            [this, alive] {
                if (alive.lock()) dispose();
            },
            holderObject.get());
    }
}

void GEffect::stop() {
    if (!ps) return;
    for (auto& p : *ps)
        if (p) p->stop();
}

void GEffect::setOrderInLayer(int value) {
    if (!ps) return;
    for (auto& p : *ps)
        if (p) p->renderer().sortingOrder = value;
}

void GEffect::dispose() {
    isDisposed = true;
    if (auto* h = holderObject.get()) engine::destroyImmediate(h);
    ps.reset();
}
