#include "sdk/core/MavGoldFingerManager.h"

#include "platform/engine/StaticReset.h"
#include "sdk/core/MavLog.h"

namespace {
const bool kReset = engine::StaticReset::add("MavGoldFingerManager", [] { MavGoldFingerManager::reset(); });
}  // namespace

void MavGoldFingerManager::Show() {
    ++showCount_;
    MavLog::logWarning(TAG, "Show: the developer panel is not part of this build yet");
}
