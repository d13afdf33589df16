/*
 * Drives a bar by a direct value or by a timed run. startTimeProgress adds one timer entry whose
 * steps go through onTimeStep to setProgressValue, until the duration is reached or
 * stopTimeProgress removes the entry.
 */
#include "game/world/places/progressHorObjectScript.h"

#include <algorithm>

#include "framework/core/Tools.h"
#include "game/state/mgrGame.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(progressHorObjectScript);

void progressHorObjectScript::setProgressValue(float value) {
    progressValue_ = std::clamp(value, 0.0f, 100.0f);
    if (auto* fill = fillObject.get()) fill->transform().setLocalScale({progressValue_ / 100, 1, 1});
}

void progressHorObjectScript::startTimeProgress(float durMs, std::function<void()> callback) {
    // Ends a run still going, so only one timer entry feeds the bar; the old callback is replaced
    // without being called.
    stopTimeProgress();
    bTimeProgress = true;
    dur = durMs;
    passedDur = 0;
    timeCallback_ = std::move(callback);
    setProgressValue(0);
    engine::Ref<progressHorObjectScript> self(this);
    TimerDataStruct data;
    data.caller = engine::Ref<const engine::Lifetime>(gameObject());
    data.dur = 16;
    data.timerCall = [self](float dt) {
        if (auto* s = self.get()) s->onTimeStep(dt);
    };
    timerUid_ = mgrGame::addTimerLoopCall(data);
}

void progressHorObjectScript::stopTimeProgress() {
    if (!timerUid_.empty()) mgrGame::stopTimerLoop(timerUid_);
    timerUid_.clear();
    bTimeProgress = false;
}

void progressHorObjectScript::setTimerProgressSpeedScale(float scale) {
    timerProgressSpeedScale = scale;
    speedScaleSetTime_ = Tools::monotonicMillisecond();
}

void progressHorObjectScript::onTimeStep(float dt) {
    if (!bTimeProgress) return;
    // The scale's age is measured on the monotonic clock, not in game time, and is checked only
    // during a timed step.
    if (timerProgressSpeedScale != DEFAULT_TIMER_PROGRESS_SPEED_SCALE &&
        Tools::monotonicMillisecond() - speedScaleSetTime_ >= REVERT_TIMER_PROGRESS_SPEED_SCALE_DUR)
        timerProgressSpeedScale = DEFAULT_TIMER_PROGRESS_SPEED_SCALE;
    // With dur 1000, a step of 16 at scale 2 adds 32, which is 3.2 on the bar.
    passedDur += dt * timerProgressSpeedScale;
    // A duration of 0 or less finishes on the first step, which also keeps the division below from
    // dividing by zero.
    if (dur <= 0 || passedDur >= dur) {
        setProgressValue(100);
        stopTimeProgress();
        // The run is stopped and the callback moved out before the call, so the callback may start
        // a new run without it being cancelled here.
        if (auto cb = std::move(timeCallback_)) cb();
        return;
    }
    setProgressValue(passedDur / dur * 100);
}

const engine::FieldList* progressHorObjectScript::templateFields() const {
    static const engine::FieldList f{engine::field("fillObject", &progressHorObjectScript::fillObject)};
    return &f;
}
