#include "sdk/ads/MavAdvManager.h"

#include "platform/engine/StaticReset.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavLog.h"

namespace {
const bool kReset = engine::StaticReset::add("MavAdvManager", [] { MavAdvManager::reset(); });
}  // namespace

void MavAdvManager::startWork() {
    MavLog::logInfo(TAG, "startWork");
    started_ = true;
}

void MavAdvManager::openAdv(const std::string& advId, const MavJson& advData,
                            std::function<void(MavAdvItem&)> callback) {
    MavAdvItem item(advId, advData);
    MavError err(0, MavConstant::ADV_SLOT_NOT_FOUND, TAG);
    item.openFail(&err);
    if (callback) callback(item);
}

void MavAdvManager::closeAdv(const std::string& advId, bool) {
    MavLog::logInfo(TAG, "该广告位【" + advId + "】并未播放广告");
}

void MavAdvManager::clickAdv(const std::string& advId) {
    MavLog::logInfo(TAG, "该广告位【" + advId + "】并未播放广告");
}
