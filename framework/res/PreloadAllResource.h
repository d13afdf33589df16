#pragma once
// Start-up preloading of recorded bundle files. Declared ahead with the table of bytes
// downloaded in this run; the preload steps and the recorder come later.
#include <map>
#include <optional>
#include <string>

#include "sdk/core/MavSdkMiddleware.h"

struct PreloadAllResource {
    // Bytes downloaded in this run, by file name.
    static inline std::map<std::string, MavSdkMiddleware::Bytes> downloadedResDict;

    // The bytes downloaded for that name in this run, or nothing.
    static std::optional<MavSdkMiddleware::Bytes> tryGetResData(const std::string& assetName);
    static void resetStatics();
};
