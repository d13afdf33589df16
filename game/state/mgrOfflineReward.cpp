/*
 * Turns the gap between the last saved stamp and the current time into a coin reward for one map.
 * At start the reward is worked out before the repeating stamp is registered, because a stamp
 * overwrites the time the reward is measured from. A computed reward waits in offlineRewardDict
 * under its map number, where getOfflineRewardCount reads it and cleanOfflineRewardInfo drops it.
 * Paying through doOfflineReward leaves that entry in place, so payment and removal are separate
 * calls.
 */
#include "game/state/mgrOfflineReward.h"

#include <cmath>
#include <limits>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/state/mgrBambooMap.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrResearch.h"

const engine::FieldList& mgrOfflineReward::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("lastCheckTimeSec", &S::lastCheckTimeSec),
        engine::field("lastCheckTimeSec1", &S::lastCheckTimeSec1),
        engine::field("maxOfflineRewardHourCount", &S::maxOfflineRewardHourCount),
    };
    return f;
}

void mgrOfflineReward::onManagerStart() {
    tryRewardOffline(-1, false);
    mgrGame::addTimerLoopCallByParam(gameObject(), [](float) { stamp(); }, nullptr, STAMP_INTERVAL_MS, 0, true);
}

void mgrOfflineReward::stamp() {
    auto& s = currSaveInfo;
    if (s.tmpRecordId > STAMP_COUNTER_WRAP) s.tmpRecordId = 1;
    s.tmpRecordId += 1;
    const int32_t mapNo = mgrBambooMap::getCurrBambooMapNo();
    // A map number other than 0 and 1 refreshes neither time, though the event and the save still
    // follow.
    if (mapNo == 1)
        s.lastCheckTimeSec1 = Tools::nowSecond();
    else if (mapNo == 0)
        s.lastCheckTimeSec = Tools::nowSecond();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ONLINE_TIME_CHANGED);
    saveRecord();
}

int32_t mgrOfflineReward::getOfflineMaxRewardMinuteCount() {
    const float e = static_cast<float>(mgrResearch::getEffectValueByResearchType(RESEARCH_TYPE_OFFLINE_MAX));
    // Without finished research of this type e is 0 and the cap stays at 240 minutes; e = 50 gives
    // 1.5 x 240 = 360.
    return static_cast<int32_t>(std::floor((1.0f + e / 100.0f) * static_cast<float>(BASE_MAX_MINUTES)));
}

std::optional<OfflineRewardInfo> mgrOfflineReward::tryRewardOffline(int32_t forceMapNo, bool bTest) {
    if (!mgrGame::isAllStageGuideCompleted()) return std::nullopt;
    const int32_t mapNo = forceMapNo < 0 ? mgrBambooMap::getCurrBambooMapNo() : forceMapNo;
    int64_t stampSec = 0;
    if (mapNo == 1)
        stampSec = currSaveInfo.lastCheckTimeSec1;
    else if (mapNo == 0)
        stampSec = currSaveInfo.lastCheckTimeSec;
    // Zero stands for no stamp yet, and it is also what is left for a map number other than 0 and
    // 1.
    if (stampSec == 0) return std::nullopt;

    const int64_t away = Tools::nowSecond() - stampSec;
    if (away < MIN_OFFLINE_SEC) return std::nullopt;
    const float wholeMinutes = std::floor(static_cast<float>(away) / 60.0f);
    const int32_t cap = getOfflineMaxRewardMinuteCount();
    // The cap is compared in float before the cast, so a very long absence is not cast beyond the
    // int32 range. 200 s away gives 3 minutes.
    const int32_t minutes = wholeMinutes >= static_cast<float>(cap) ? cap : static_cast<int32_t>(wholeMinutes);
    // Rounded up: 5 minutes at a base of 50 give 0.03 x 5 x 50 = 7.5, so 8 coins.
    const float coins = std::ceil(OFFLINE_REWARD_RATIO * static_cast<float>(minutes) *
                                  static_cast<float>(mgrGame::getBasicCoinMoneyCount()));
    constexpr float kMax = static_cast<float>(std::numeric_limits<int32_t>::max());

    OfflineRewardInfo info;
    info.rewardMinute = minutes;
    // As a float kMax rounds up to 2147483648, so >= catches the first value that no longer fits
    // an int32.
    info.rewardCount = coins >= kMax ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(coins);
    // Replaces a reward still pending for the map; the two are not added up.
    if (!bTest) offlineRewardDict[mapNo] = info;
    return info;
}

std::optional<std::array<int32_t, 2>> mgrOfflineReward::getOfflineRewardCount() {
    auto it = offlineRewardDict.find(mgrBambooMap::getCurrBambooMapNo());
    if (it == offlineRewardDict.end()) return std::nullopt;
    return std::array<int32_t, 2>{it->second.rewardMinute, it->second.rewardCount};
}

void mgrOfflineReward::cleanOfflineRewardInfo() { offlineRewardDict.erase(mgrBambooMap::getCurrBambooMapNo()); }

void mgrOfflineReward::doOfflineReward(int32_t rewardCount) { mgrBoxItem::showItem(2, rewardCount, nullptr, true); }
