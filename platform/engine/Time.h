#pragma once
// Frame clocks. Real (unscaled) time runs with the frames; game time is real time
// multiplied by the time scale and stands still at scale 0. Updated by Host::step.
#include <cstdint>

namespace engine {

struct Time {
    static double time() { return time_; }                  // game time, seconds
    static float deltaTime() { return deltaTime_; }         // game delta of this frame
    static double unscaledTime() { return unscaledTime_; }  // real time since start
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static int64_t frameCount() { return frameCount_; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // Seconds of process wall time, for profiling lines only.
    static double realtimeSinceStartup();

    static void reset();
    static void advance(float realDelta);

private:
    static inline double time_ = 0;
    static inline float deltaTime_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline int64_t frameCount_ = 0;
    static inline int targetFrameRate_ = -1;
};

}  // namespace engine
