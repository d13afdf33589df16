#include "sdk/ads/MavAdvManager.h"

#include <cmath>

#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"
#include "sdk/ads/MavAdvExpManager.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavLog.h"

namespace {
const bool kReset = engine::StaticReset::add("MavAdvManager", [] { MavAdvManager::reset(); });
}  // namespace

MavAdvManager::MavAdvManager() : initTime(nowMs()) {}

void MavAdvManager::Init() { MavLog::logInfo(TAG, "Init"); }

int64_t MavAdvManager::nowMs() { return std::llround(engine::Time::unscaledTime() * 1000.0); }

void MavAdvManager::startWork() {
    MavLog::logInfo(TAG, "startWork");
    Instance();
    started_ = true;
}

bool MavAdvManager::isAllowPlay(MavAdvEnum::AdvType type) {
    return nowMs() - Instance().initTime > MavAdvEnum::getLaunchCd(type);
}

void MavAdvManager::updateExp(const std::string& templateId, MavAdvEnum::AdvType type, MavAdvEnum::CountExp count) {
    const std::string& countName = MavAdvEnum::name(count);
    const std::string& typeName = MavAdvEnum::name(type);
    for (MavAdvEnum::DateExp date : MavAdvEnum::allDateExps()) {
        const std::string& period = MavAdvEnum::name(date);
        MavAdvExpManager::updateExpValue(period + "tid" + templateId + "." + countName);
        MavAdvExpManager::updateExpValue(period + "atype" + typeName + "." + countName);
    }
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
