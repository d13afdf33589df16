#pragma once
// World-space horizontal bar (the actors' hit-point bar): a value 0..100 that scales the
// fill along x. The timed mode grows it from 0 to 100 over a duration on a 16 ms entry
// of the shared game timer loop; nothing in the game starts it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class progressHorObjectScript : public engine::Component {
public:
    static constexpr float DEFAULT_TIMER_PROGRESS_SPEED_SCALE = 1;
    static constexpr int64_t REVERT_TIMER_PROGRESS_SPEED_SCALE_DUR = 1000;

    engine::Ref<engine::GameObject> fillObject;  // template field

    bool bTimeProgress = false;
    float dur = 0;
    float passedDur = 0;
    float timerProgressSpeedScale = DEFAULT_TIMER_PROGRESS_SPEED_SCALE;

    float progressValue() const { return progressValue_; }
    // Clamps to 0..100 and scales the fill to (value / 100, 1, 1).
    void setProgressValue(float value);

    // Grows the value from 0 to 100 over durMs ms of game time, then calls back.
    void startTimeProgress(float durMs, std::function<void()> callback);
    void stopTimeProgress();
    // Counts the timed steps x scale; the scale falls back to 1 a second after it is set.
    void setTimerProgressSpeedScale(float scale);

    const engine::FieldList* templateFields() const override;

private:
    void onTimeStep(float dt);

    float progressValue_ = 0;
    std::string timerUid_;
    std::function<void()> timeCallback_;
    int64_t speedScaleSetTime_ = 0;
};
