#pragma once
// The advertisement framework's persisted counters: requests, shows, clicks, failures and
// player closes per template and per advertisement type, for today ("t" and "d"), this
// week (Monday to Sunday), this month and this year, on the local clock. Only keys of the
// current key list are counted and read. The map is written to SDK storage on every
// tenth count and on "/sdk/onGamePause" only (off the main thread, see save), so counts
// since the last write are lost when the process ends otherwise. Condition expressions read the counters by key.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Ref.h"
#include "sdk/core/MavEvent.h"
#include "sdk/core/MavSaveSoon.h"
#include "sdk/core/MavSingleton.h"

struct MavAdvExpCacheItem {
    std::string exp_name;  // the counter key
    int exp_value = 0;
    std::string exp_time;  // period stamp of the count
};

class MavAdvExpManager : public MavSingleton<MavAdvExpManager>, public engine::Lifetime {
public:
    static inline const std::string TAG = "Base/Ad/MavAdvExpManager";
    static inline const std::string RECORD_KEY_PREFIX = "MavAdvExpManager_record_";
    static constexpr int kSaveEvery = 10;

    MavAdvExpManager();

    static void updateExpKeys(std::vector<std::string> keys);
    static void updateExpValue(const std::string& key);
    // True when the expression over the counters is above 0; "" is true, a text the
    // evaluator refuses is false.
    static bool calcExp(const std::string& exp);

    // The key's count in the current period (0 for keys outside the list).
    double getStoreValue(const std::string& key);
    // Writes the whole map under recordKey; while the file writer runs (engine::FileWriter)
    // the text is made and written on its thread, and the main thread only hands over the
    // counters changed since the last finished write, so it waits neither for the disk nor
    // for the whole map. A later save supersedes an earlier one not yet written, and a read
    // of the key gives the latest map saved.
    void save();

    // The period stamp of a key on the local clock now: "yyyyMMdd" for "d", "t" and any
    // other first letter, this week's Monday "yyyyMMdd" for "w", "yyyyMM", "yyyy".
    static std::string periodStamp(const std::string& key);

    std::vector<std::string> availableExpKeyArray;
    using Cache = std::unordered_map<std::string, MavAdvExpCacheItem>;
    Cache expValueCache;
    int updateValue = kSaveEvery;
    std::string recordKey;

protected:
    void Init() override;

private:
    void load();
    // The counter changed: the next save hands it over.
    void touch(const std::string& key);
    bool isAvailable(const std::string& key) const { return availableKeys_.count(key) != 0; }

    std::unordered_set<std::string> availableKeys_;
    // The map as the writes queued so far leave it; only the writes' text makers touch it
    // after the load (on the file writer's thread, one at a time, in order).
    std::shared_ptr<Cache> written_ = std::make_shared<Cache>();
    // Counters changed since the last write that finished, by the number of the save that
    // hands them over.
    std::unordered_map<std::string, uint64_t> unsaved_;
    uint64_t saves_ = 0;
    std::shared_ptr<MavEvent::MavEventCallBack> pauseListener_;
    // Every tenth count saves, once per frame however many counts a frame brings.
    MavSaveSoon saveSoon_{[this] { save(); }};
};
