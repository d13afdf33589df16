// The offline reward: stamps every 2 s of game time per map, the reward at start from the
// time away (3 minutes at least, capped, research raising the cap), nothing before the
// main stage guides are done or after the clock was set back, and its hand-over to the
// reward queue.
#include <cmath>

#include <gtest/gtest.h>

#include "RewardWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Tools.h"
#include "game/state/mItem.h"
#include "game/state/mgrBambooMap.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrOfflineReward.h"
#include "game/state/mgrResearch.h"
#include "game/ui/dialogs/PanelItemGet.h"

using colony::test::RewardWorld;

namespace {

// Drives the offline reward through simulated starts, frames and clock jumps. During play the
// manager writes the current time for the current map, and at the next start the gap between that
// stamp and the clock becomes a pending pair of minutes and coins. Tests therefore put the guide
// flag and the stamp into the saved records first, restart, and then read getOfflineRewardCount.
// The research row raises the cap by 50 percent.
const char* kTables = R"({
  "stage_guide_db": {"200": {"id": "200", "bMainGuide": true}},
  "research_template_db": {
    "r16": {"id": "r16", "layerIndex": 0, "type": 16, "typeResearchLevel": 1, "levelCount": 1, "typeValue": 50}
  }
})";

struct mgrOfflineRewardTest : RewardWorld {
    void SetUp() override {
        RewardWorld::SetUp();
        withTables(kTables);
    }
    // The undone state is written as an empty object rather than skipped, so it replaces a flag
    // that an earlier case stored.
    void setGuidesDone(bool done) {
        FileRecord::setData("mgrGame", done ? R"({"bAllStageGuideCompleted": true})" : "{}");
    }
    void begin() {
        start(
            [](engine::GameObject* o) {
                o->addComponent<mgrBambooMap>();
                o->addComponent<mgrBoxItem>();
                o->addComponent<mgrOfflineReward>();
            },
            true);
        watch({BASE_MSG::MSG_ONLINE_TIME_CHANGED});
    }
    // A fresh run whose record holds a map-0 stamp `away` seconds old.
    void restartAway(int64_t away, bool guidesDone) {
        // Both records have to be written before the restart, which reads them. restartAll(0) adds
        // no time of its own, so 179 seconds away stay 179 and do not reach the 180 that pay.
        setGuidesDone(guidesDone);
        FileRecord::setData("mgroOfflineReward",
                            R"({"tmpRecordId": 5, "lastCheckTimeSec": )" + std::to_string(now() - away) + "}");
        mgrOfflineReward::resetStatics();
        restartAll(0);
    }
    // Expected coins are 0.03 per minute times the coin base, rounded up: at a base of 10, 3
    // minutes give 0.9 and so 1 coin. Because of ceil, a tiny float surplus over a whole number
    // would add a coin.
    static int32_t coinsFor(int32_t minutes) {
        return static_cast<int32_t>(std::ceil(0.03f * static_cast<float>(minutes) *
                                              static_cast<float>(mgrGame::getBasicCoinMoneyCount())));
    }
};

TEST_F(mgrOfflineRewardTest, StampsEveryTwoSecondsOfGameTimeUnderTheCurrentMap) {
    setGuidesDone(true);
    begin();
    EXPECT_FALSE(mgrOfflineReward::getOfflineRewardCount());  // first start: no stamp yet
    // The first stamp comes within the first frames, without waiting for the 2 s interval.
    frames(3);
    EXPECT_EQ(mgrOfflineReward::currSaveInfo.lastCheckTimeSec, now());
    EXPECT_EQ(mgrOfflineReward::currSaveInfo.tmpRecordId, 1);
    EXPECT_EQ(count(BASE_MSG::MSG_ONLINE_TIME_CHANGED), 1);

    seconds(2.05f);
    EXPECT_EQ(mgrOfflineReward::currSaveInfo.tmpRecordId, 2);
    engine::Time::setTimeScale(0);  // a pausing dialog: no stamps
    seconds(5);
    EXPECT_EQ(mgrOfflineReward::currSaveInfo.tmpRecordId, 2);
    engine::Time::setTimeScale(1);

    // Map 1 has its own stamp; other maps have none.
    engine::WallClock::advanceSeconds(30);
    mgrBambooMap::setBambooMapNo(1);
    seconds(2.05f);
    EXPECT_EQ(mgrOfflineReward::currSaveInfo.lastCheckTimeSec1, now());
    // Map 0 keeps its old stamp and lags by the 30 s of the wall clock jump; the game seconds
    // played in between do not move that clock.
    EXPECT_EQ(mgrOfflineReward::currSaveInfo.lastCheckTimeSec, now() - 30);
    mgrBambooMap::setBambooMapNo(2);
    const int32_t counter = mgrOfflineReward::currSaveInfo.tmpRecordId;
    engine::WallClock::advanceSeconds(30);
    seconds(2.05f);
    // On map 2 the interval still runs and the counter rises, though the map 1 stamp stays behind
    // and there is nothing to reward from.
    EXPECT_EQ(mgrOfflineReward::currSaveInfo.tmpRecordId, counter + 1);
    EXPECT_EQ(mgrOfflineReward::currSaveInfo.lastCheckTimeSec1, now() - 30);
    EXPECT_FALSE(mgrOfflineReward::tryRewardOffline(2, true));

    // Saved under its own key.
    EXPECT_NE(FileRecord::getData("mgroOfflineReward").value_or("").find("\"lastCheckTimeSec1\""),
              std::string::npos);
}

TEST_F(mgrOfflineRewardTest, StampCounterWrapsAfterTenThousand) {
    // 10000 is still reached; the step after it lands on 2, as if counted on from 1.
    struct Case {
        int32_t stored, next;
    } cases[] = {{0, 1}, {9999, 10000}, {10000, 2}};
    for (const auto& c : cases) {
        mgrOfflineReward::currSaveInfo.tmpRecordId = c.stored;
        mgrOfflineReward::stamp();
        EXPECT_EQ(mgrOfflineReward::currSaveInfo.tmpRecordId, c.next) << c.stored;
    }
}

TEST_F(mgrOfflineRewardTest, RewardAtStartFollowsTheTimeAway) {
    setGuidesDone(true);
    begin();
    // Whole minutes count: 3659 s are 60 minutes with 59 s dropped. Exactly 180 s already pay, and
    // two days are 2880 minutes, cut to 240.
    struct Case {
        const char* name;
        int64_t away;
        bool guidesDone;
        int32_t minutes;  // -1: no reward
    } cases[] = {
        {"2 min 59 s", 179, true, -1},
        {"3 min", 180, true, 3},
        {"1 h 0 min 59 s", 3659, true, 60},
        {"two days: capped at 4 h", 2 * 86400, true, 240},
        {"clock set back", -600, true, -1},
        {"main guides not done", 3600, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restartAway(c.away, c.guidesDone);
        auto pending = mgrOfflineReward::getOfflineRewardCount();
        if (c.minutes < 0) {
            EXPECT_FALSE(pending);
            continue;
        }
        ASSERT_TRUE(pending);
        EXPECT_EQ((*pending)[0], c.minutes);
        EXPECT_EQ((*pending)[1], coinsFor(c.minutes));
    }
}

// The reward is counted on the coin base, not the diamond base: at a coin base of 100,
// four hours away pay ceil(0.03 x 240 x 100) = 720 coins.
TEST_F(mgrOfflineRewardTest, FourHoursAwayAtACoinBaseOfOneHundredPay720Coins) {
    withTables(R"({"role_type_level_db": {"10": {"id": "10", "roleType": 1, "level": 0, "upgradeCost": 167}}})");
    setGuidesDone(true);
    begin();
    ASSERT_EQ(mgrGame::getBasicCoinMoneyCount(), 100);
    // If both bases were 100, a reward counted on diamonds would give 720 as well and the test
    // would prove nothing.
    ASSERT_NE(mgrGame::getBasicDiamondMoneyCount(), 100);
    restartAway(4 * 3600, true);
    auto pending = mgrOfflineReward::getOfflineRewardCount();
    ASSERT_TRUE(pending);
    EXPECT_EQ((*pending)[0], 240);
    EXPECT_EQ((*pending)[1], 720);
}

TEST_F(mgrOfflineRewardTest, ResearchRaisesTheCapAndTestRunsStoreNothing) {
    setGuidesDone(true);
    begin();
    EXPECT_EQ(mgrOfflineReward::getOfflineMaxRewardMinuteCount(), 240);
    // The typeValue of 50 adds half to the 240 minutes, giving 360.
    mgrResearch::currSaveInfo.researchedDict["r16"] = true;
    EXPECT_EQ(mgrOfflineReward::getOfflineMaxRewardMinuteCount(), 360);

    // No frame may run between this line and the reward calls, since the manager would stamp the
    // current time over it.
    mgrOfflineReward::currSaveInfo.lastCheckTimeSec = now() - 2 * 86400;
    // The true flag makes this a trial: the result comes back, but no pending reward is kept. The
    // call with false below stores one, which stays until it is cleaned.
    auto r = mgrOfflineReward::tryRewardOffline(0, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->rewardMinute, 360);
    EXPECT_EQ(r->rewardCount, coinsFor(360));
    EXPECT_FALSE(mgrOfflineReward::getOfflineRewardCount());

    ASSERT_TRUE(mgrOfflineReward::tryRewardOffline(-1, false));
    EXPECT_TRUE(mgrOfflineReward::getOfflineRewardCount());
    mgrOfflineReward::cleanOfflineRewardInfo();
    EXPECT_FALSE(mgrOfflineReward::getOfflineRewardCount());
}

TEST_F(mgrOfflineRewardTest, UnreadableRecordPaysNothingAndStampsAfresh) {
    setGuidesDone(true);
    // The text breaks off before the value, so parsing fails and the run goes on as if no stamp
    // existed.
    FileRecord::setData("mgroOfflineReward", "{\"lastCheckTimeSec\": ");
    begin();
    EXPECT_TRUE(log->contains("mgroOfflineReward.loadRecord error"));
    EXPECT_FALSE(mgrOfflineReward::getOfflineRewardCount());
    frames(3);
    EXPECT_EQ(mgrOfflineReward::currSaveInfo.lastCheckTimeSec, now());
}

TEST_F(mgrOfflineRewardTest, CollectingQueuesTheCoinsWithTheAdMultiplier) {
    registerPopupPackage();
    setGuidesDone(true);
    begin();
    mgrOfflineReward::doOfflineReward(720);
    // The reward goes through the queue, so its popup needs frames to open.
    frames(2);
    auto* p = popup<PanelItemGet>();
    ASSERT_NE(p, nullptr);
    ItemInfo ctx = contextOf(p);
    EXPECT_EQ(ctx.itemId, "2");
    EXPECT_EQ(ctx.count, 720);
    EXPECT_TRUE(ctx.bAdMore);
    const int32_t before = mItem::Inst->getItemAmount("2");
    collect(p, 2);
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), before + 1440);
}

}  // namespace
