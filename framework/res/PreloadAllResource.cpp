#include "framework/res/PreloadAllResource.h"

#include "platform/engine/StaticReset.h"

namespace {
const bool registered = engine::StaticReset::add("PreloadAllResource", [] { PreloadAllResource::resetStatics(); });
}  // namespace

std::optional<MavSdkMiddleware::Bytes> PreloadAllResource::tryGetResData(const std::string& assetName) {
    auto it = downloadedResDict.find(assetName);
    if (it == downloadedResDict.end()) return std::nullopt;
    return it->second;
}

void PreloadAllResource::resetStatics() { downloadedResDict.clear(); }
