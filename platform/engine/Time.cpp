/*
 * Moves the frame clocks forward and restores their starting values.
 */
#include "platform/engine/Time.h"

#include <chrono>

namespace engine {

// Counts from the first call, which therefore returns about zero.
double Time::realtimeSinceStartup() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Time::reset() {
    time_ = 0;
    deltaTime_ = 0;
    unscaledTime_ = 0;
    unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
    targetFrameRate_ = -1;
}

void Time::advance(float realDelta) {
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    // At scale 0.5 a 0.02 s frame adds 0.01 s.
    deltaTime_ = realDelta * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace engine
