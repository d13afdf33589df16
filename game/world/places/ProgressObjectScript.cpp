/*
 * Turns a progress value into the ring's material angle and moves it linearly over time.
 * tweenToProgress only records start, target and duration; update then does the drawing through
 * setProgress until the time is up.
 */
#include "game/world/places/ProgressObjectScript.h"

#include <algorithm>
#include <cmath>

#include "framework/core/Tools.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(ProgressObjectScript);
ENGINE_REGISTER_COMPONENT(ProgressUnlockScript);

void ProgressObjectScript::setProgress(float value) {
    progress_ = value;
    engine::GameObject* sprite = gameObject()->childByName(SPRITE_NAME);
    if (!sprite) return;
    if (auto* r = sprite->getComponent<engine::SpriteRenderer>())
        r->material().setFloat("_Angle", std::clamp(value, 0.0f, 1.0f) * 360);
}

void ProgressObjectScript::tweenToProgress(float value, std::function<void()> callback, float totalChangeDur) {
    completedCallback = nullptr;
    bChanging = true;
    startProgress = progress_;
    targetProgress = value;
    startTime = Tools::monotonicMillisecond();
    // The duration scales with the distance: from 0.25 to 0.75 with a totalChangeDur of 2000 takes
    // 1000 ms. With no distance it is 0, so update skips the division and completes on its next
    // call.
    currChangeDur = std::fabs(targetProgress - startProgress) * totalChangeDur;
    completedCallback = std::move(callback);
}

void ProgressObjectScript::update() {
    if (!bChanging) return;
    const float elapsed = static_cast<float>(Tools::monotonicMillisecond() - startTime);
    if (elapsed < currChangeDur) {
        setProgress(startProgress + elapsed / currChangeDur * (targetProgress - startProgress));
        return;
    }
    setProgress(targetProgress);
    // Cleared before the callback runs; the other way round, a tween started inside the callback
    // would be stopped at once.
    bChanging = false;
    // The callback may start a new tween.
    if (auto cb = std::move(completedCallback)) cb();
}

void ProgressUnlockScript::awake() {
    if (engine::GameObject* sprite = gameObject()->childByName(ProgressObjectScript::SPRITE_NAME)) {
        spriteProgressObject = engine::Ref<engine::GameObject>(sprite);
        spriteProgressRenderer = engine::Ref<engine::SpriteRenderer>(sprite->getComponent<engine::SpriteRenderer>());
    }
}
