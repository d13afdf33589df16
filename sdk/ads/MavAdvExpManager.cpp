#include "sdk/ads/MavAdvExpManager.h"

#include "platform/engine/WallClock.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavConstant.h"
#include "sdk/core/MavEvalExp.h"
#include "sdk/core/MavJson.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavOutsideJson.h"
#include "sdk/core/MavSDKEventDispatcher.h"
#include "sdk/core/MavStorageManager.h"
#include "sdk/core/MavTools.h"

MavAdvExpManager::MavAdvExpManager()
    : recordKey(RECORD_KEY_PREFIX + MavConfig::getStringValue("s_sdk_vastrel_game_id", "")) {}

void MavAdvExpManager::Init() {
    MavLog::logInfo(TAG, "Init");
    load();
    pauseListener_ = MavEvent::holder([](MavEvent&) { Instance().save(); });
    MavSDKEventDispatcher::getInstance().addEventListener(MavConstant::MavCmd::CMD_SDK_ON_GAME_PAUSE,
                                                          MavEvent::PRIORITY_ONE, pauseListener_);
}

void MavAdvExpManager::load() {
    MavJson stored = MavOutsideJson::read(MavStorageManager::getStorage(recordKey, "{}"), recordKey);
    if (!stored.is_object()) {
        MavLog::logWarning(TAG, "stored counters unreadable, starting empty");
        return;
    }
    for (auto& [key, entry] : stored.items()) {
        if (!entry.is_object()) continue;
        MavAdvExpCacheItem item;
        item.exp_name = MavTools::getStringValue(entry, "exp_name", key);
        item.exp_value = MavTools::getIntValue(entry, "exp_value", 0);
        item.exp_time = MavTools::getStringValue(entry, "exp_time", "");
        if (item.exp_time != periodStamp(key)) continue;
        expValueCache[key] = std::move(item);
    }
}

void MavAdvExpManager::save() {
    MavJson map = MavJson::object();
    for (const auto& [key, item] : expValueCache)
        map[key] = {{"exp_name", item.exp_name}, {"exp_value", item.exp_value}, {"exp_time", item.exp_time}};
    MavStorageManager::setStorage(recordKey, map.dump());
}

std::string MavAdvExpManager::periodStamp(const std::string& key) {
    int64_t now = engine::WallClock::nowTicks();
    char period = key.empty() ? 'd' : key[0];
    switch (period) {
        case 'w': return MavTools::formatTime(MavTools::GetMondayDate(now), "yyyyMMdd");
        case 'm': return MavTools::formatTime(now, "yyyyMM");
        case 'y': return MavTools::formatTime(now, "yyyy");
        default: return MavTools::formatTime(now, "yyyyMMdd");
    }
}

void MavAdvExpManager::updateExpKeys(std::vector<std::string> keys) {
    MavAdvExpManager& m = Instance();
    m.availableExpKeyArray = std::move(keys);
    m.availableKeys_ = std::unordered_set<std::string>(m.availableExpKeyArray.begin(), m.availableExpKeyArray.end());
}

void MavAdvExpManager::updateExpValue(const std::string& key) {
    MavAdvExpManager& m = Instance();
    if (!m.isAvailable(key)) return;
    std::string stamp = periodStamp(key);
    auto it = m.expValueCache.find(key);
    if (it == m.expValueCache.end()) {
        m.expValueCache.emplace(key, MavAdvExpCacheItem{key, 1, stamp});
    } else {
        MavAdvExpCacheItem& item = it->second;
        item.exp_value = item.exp_time == stamp ? item.exp_value + 1 : 1;
        item.exp_time = std::move(stamp);
    }
    if (--m.updateValue <= 0) {
        m.updateValue = kSaveEvery;
        m.saveSoon_.ask();
    }
}

double MavAdvExpManager::getStoreValue(const std::string& key) {
    if (!isAvailable(key)) return 0;
    auto it = expValueCache.find(key);
    if (it == expValueCache.end()) return 0;
    std::string stamp = periodStamp(key);
    if (it->second.exp_time != stamp) {
        it->second.exp_value = 0;
        it->second.exp_time = std::move(stamp);
        return 0;
    }
    return it->second.exp_value;
}

bool MavAdvExpManager::calcExp(const std::string& exp) {
    MavLog::logInfo(TAG, "calcExp：" + exp);
    MavAdvExpManager& m = Instance();
    return MavEvalExp::calcExpResults(exp, [&m](const std::string& name) { return m.getStoreValue(name); });
}
