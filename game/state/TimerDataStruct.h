#pragma once
// One entry of the shared game timer loop (mgrGame::addTimerLoopCall). Times are
// milliseconds; game time unless bIgnoreTimeScale.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Ref.h"

struct TimerDataStruct {
    // Identity given by addTimerLoopCall: the decimal text of a running counter.
    std::string uId;
    // Interval; raised to at least 16 when the entry is added.
    float dur = 0;
    // Time left until the next call; 0 makes the first call at the first tick.
    float nextExecLeftTime = 0;
    // Called with the milliseconds since the entry was last armed, overshoot included.
    std::function<void(float)> timerCall;
    // Called once when the entry leaves the loop through a removal.
    std::function<void()> stopCall;
    // Owner (scene object, component or UI node): the entry ends once it is gone; an entry
    // without owner ends at its first tick without a call.
    engine::Ref<const engine::Lifetime> caller;
    // Number of calls; 0 = endless.
    int32_t loopCount = 0;
    // Calls made so far (counted only when loopCount is not 0).
    int32_t loopedCount = 0;
    // Count real time instead of game time.
    bool bIgnoreTimeScale = false;
};
