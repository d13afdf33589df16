#pragma once
// Time-outs of the channel start-up waits, in seconds of real time. Longer than the HTTP
// time-out (net::Settings::timeoutSeconds, 15 s) so that a stalled remote configuration
// still answers first. The runner and the tests may change them.
struct ChannelSettings {
    // From "/c/setVersion" to "/c/channelInfoResult".
    static inline float channelInfoTimeout = 30.0f;
    // From the start-up "/c/getUserCloudStorage" to its reply.
    static inline float cloudLoadTimeout = 30.0f;

    static void reset() {
        channelInfoTimeout = 30.0f;
        cloudLoadTimeout = 30.0f;
    }
};
