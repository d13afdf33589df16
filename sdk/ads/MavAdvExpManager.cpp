/*
 * Counts advertisement events per key and period and keeps the counts in storage. Init loads the
 * stored map and then listens for the game's pause; counting and reading work on the map in
 * memory, and save hands the changed entries to the writer. No timer ends a period: each entry
 * carries a stamp, and a stamp that differs from the current one marks the count as outdated. The
 * key list starts empty, so updateExpKeys has to run before anything is counted or read.
 */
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

// The game id is read once, at construction, so the configuration must hold it before the manager
// is first used.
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
        // Outdated counts are dropped here: a day key stamped yesterday is skipped, while a year
        // key with this year's stamp is kept.
        if (item.exp_time != periodStamp(key)) continue;
        expValueCache[key] = std::move(item);
    }
    *written_ = expValueCache;
}

// The mark is the number of the next save. After save 5 a change is marked 6, so when write 5
// finishes and erases marks up to 5, that change stays for the next save.
void MavAdvExpManager::touch(const std::string& key) { unsaved_[key] = saves_ + 1; }

void MavAdvExpManager::save() {
    // The main thread hands over only the counters changed since the last write that
    // finished; the writer's thread (where the storage writes in the background) applies
    // them to its own copy of the map, in the order of the saves, and writes the whole
    // text. A save whose write is superseded before it starts is carried by the later one,
    // whose changes include its own.
    const uint64_t save = ++saves_;
    auto changes = std::make_shared<std::vector<std::pair<std::string, MavAdvExpCacheItem>>>();
    changes->reserve(unsaved_.size());
    // at() relies on each marked key being in the cache, which holds because touch follows an
    // insert or a lookup that succeeded, and entries are not erased.
    for (const auto& entry : unsaved_) changes->emplace_back(entry.first, expValueCache.at(entry.first));
    MavStorageManager::setStorageInBackground(
        recordKey,
        [mirror = written_, changes] {
            // The items are moved out of changes, so this text maker is good for one run.
            for (auto& [key, item] : *changes) (*mirror)[key] = std::move(item);
            MavJson map = MavJson::object();
            for (const auto& [key, item] : *mirror)
                map[key] = {{"exp_name", item.exp_name}, {"exp_value", item.exp_value}, {"exp_time", item.exp_time}};
            return map.dump();
        },
        [self = lifeToken(), this, save](bool) {
            // The write may finish after the manager is gone, so the token is checked before any
            // member is touched.
            if (!self->alive) return;
            // Handed over to the writer: what changed later stays for the next save.
            std::erase_if(unsaved_, [save](const auto& entry) { return entry.second <= save; });
        });
}

std::string MavAdvExpManager::periodStamp(const std::string& key) {
    int64_t now = engine::WallClock::nowTicks();
    char period = key.empty() ? 'd' : key[0];
    switch (period) {
        // Every day of a week gives the same Monday, so a weekly count carries on across a month's
        // or year's end.
        case 'w': return MavTools::formatTime(MavTools::GetMondayDate(now), "yyyyMMdd");
        case 'm': return MavTools::formatTime(now, "yyyyMM");
        case 'y': return MavTools::formatTime(now, "yyyy");
        default: return MavTools::formatTime(now, "yyyyMMdd");
    }
}

void MavAdvExpManager::updateExpKeys(std::vector<std::string> keys) {
    MavAdvExpManager& m = Instance();
    m.availableExpKeyArray = std::move(keys);
    // Counters whose keys leave the list stay in the cache and in storage, but are neither counted
    // nor read until the key returns.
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
        // An outdated count restarts at 1, because this event is the first of the new period: 7
        // becomes 8 within the period and 1 after it.
        item.exp_value = item.exp_time == stamp ? item.exp_value + 1 : 1;
        item.exp_time = std::move(stamp);
    }
    m.touch(key);
    // The countdown is shared by all keys, and events for unlisted keys return before reaching it.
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
        // The entry is reset in place, not erased, so save can still find it, and the mark carries
        // the zero to storage.
        it->second.exp_value = 0;
        it->second.exp_time = std::move(stamp);
        touch(key);
        return 0;
    }
    return it->second.exp_value;
}

bool MavAdvExpManager::calcExp(const std::string& exp) {
    MavLog::logInfo(TAG, "calcExp：" + exp);
    MavAdvExpManager& m = Instance();
    // Names are looked up as the evaluator asks for them, so evaluating a condition can itself
    // reset outdated counters and mark them for the next save.
    return MavEvalExp::calcExpResults(exp, [&m](const std::string& name) { return m.getStoreValue(name); });
}
