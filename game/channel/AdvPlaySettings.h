#pragma once
// Limits of the ad-point manager and the channel features, in seconds of real time. The
// runner and the tests may change them.
struct AdvPlaySettings {
    // A play without a final result releases its music and refill pauses after this long.
    static inline float playWatchdogSeconds = 120.0f;
    // A purchase without a reply releases its wait after this long.
    static inline float payTimeoutSeconds = 60.0f;
    // Distinct rows kept in GameStatistics::test_data.
    static inline size_t statisticsRowCap = 1000;

    static void reset() {
        playWatchdogSeconds = 120.0f;
        payTimeoutSeconds = 60.0f;
        statisticsRowCap = 1000;
    }
};
