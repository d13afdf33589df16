#pragma once
// Limits of the advertisement framework. The runner and the tests may change them.
struct MavAdvSettings {
    // A request that has neither succeeded nor failed after this many seconds of real
    // time fails with "广告请求超时".
    static inline float requestTimeoutSeconds = 300.0f;

    static void reset() { requestTimeoutSeconds = 300.0f; }
};
