#pragma once
// Coins for the time the game was not running. While the game runs, the current second
// is stamped every 2 s of game time for map 0 or map 1; at the next start the time since
// the last stamp becomes the pending reward of the current map, in whole minutes (at
// least 3, capped by research type 16) times a share of the base coin amount. Nothing is
// paid before every main stage guide is completed. The pending reward is kept in memory
// only.
#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "game/state/ManagerBase.h"
#include "game/state/records/StateRecords.h"

class mgrOfflineReward : public ManagerBase<mgrOfflineReward> {
public:
    static constexpr const char* RECORD_KEY = "mgroOfflineReward";

    struct SaveInfo {
        int32_t tmpRecordId = 0;  // stamp counter: 1 up to 10000, then from 2 again
        int64_t lastCheckTimeSec = 0;   // last stamp while map 0 was current
        int64_t lastCheckTimeSec1 = 0;  // the same for map 1
        int32_t maxOfflineRewardHourCount = 0;  // never read
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;

    // Coins per minute, as a fraction of the base coin amount.
    static constexpr float OFFLINE_REWARD_RATIO = 0.03f;
    static constexpr int64_t MIN_OFFLINE_SEC = 180;
    static constexpr int32_t BASE_MAX_MINUTES = 240;
    static constexpr int32_t RESEARCH_TYPE_OFFLINE_MAX = 16;
    static constexpr int64_t STAMP_INTERVAL_MS = 2000;
    static constexpr int32_t STAMP_COUNTER_WRAP = 9999;

    static inline std::map<int32_t, OfflineRewardInfo> offlineRewardDict;

    // The reward of a map (the current map when forceMapNo < 0) from its last stamp; with
    // bTest only returned, else also kept as the map's pending reward. Null before the
    // main stage guides are done, without a stamp, or after less than 3 minutes (also when
    // the clock was set back).
    static std::optional<OfflineRewardInfo> tryRewardOffline(int32_t forceMapNo, bool bTest);
    // floor((1 + e / 100) x 240), e the effect of research type 16.
    static int32_t getOfflineMaxRewardMinuteCount();
    // {rewardMinute, rewardCount} of the current map's pending reward; null when none.
    static std::optional<std::array<int32_t, 2>> getOfflineRewardCount();
    static void cleanOfflineRewardInfo();
    // Queues the coins on the reward queue with the ad multiplier offered.
    static void doOfflineReward(int32_t rewardCount);

    // One stamp (run by the 2 s timer-loop entry).
    static void stamp();

    static void resetStatics() { offlineRewardDict.clear(); }

protected:
    void onManagerStart() override;
};

inline mgrOfflineReward::SaveInfo mgrOfflineReward::currSaveInfo;
