#pragma once
// Time-outs of resource requests, in seconds of real time. A request that runs out of time
// ends through its failure path.
struct ResSettings {
    static inline float bundleRequestTimeout = 30.0f;  // bundle files of the content pack
    static inline float downloadTimeout = 30.0f;       // files fetched by LimitCountDownloader
    static void reset() {
        bundleRequestTimeout = 30.0f;
        downloadTimeout = 30.0f;
    }
};
