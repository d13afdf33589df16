#pragma once
// The one way the map's effect objects are shown for a while: activated with their
// particle system restarted from time 0, then hidden by a framework timer owned by the
// caller's object, which replaces the pending one.
#include <functional>

#include "framework/core/Timer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Ref.h"

namespace effect_show {

inline void play(engine::GameObject* effect) {
    if (!effect) return;
    effect->setActive(true);
    if (auto* ps = effect->getComponentInChildren<engine::ParticleSystem>(true)) ps->restart(true);
}

// Plays the effect and hides it after `seconds` (then runs `after`), keeping the timer in
// `slot` after stopping the one it held.
inline void playFor(engine::GameObject* effect, float seconds, Timer::Ptr& slot, const engine::Lifetime* owner,
                    std::function<void()> after = {}) {
    if (slot) slot->stop();
    slot.reset();
    if (!effect) return;
    play(effect);
    engine::Ref<engine::GameObject> ref(effect);
    slot = Timer::callLater(
        seconds,
        [ref, after = std::move(after)] {
            if (engine::GameObject* e = ref.get()) e->setActive(false);
            if (after) after();
        },
        owner);
}

}  // namespace effect_show
