// mgrGame's record: the stage clamp, the daily reset, flags saved at once, the favourite
// and customer events, and a damaged record.
#include <gtest/gtest.h>

#include "StateWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/mgrGame.h"

using colony::test::StateWorld;

namespace {

// Tests run mgrGame against a record stored as JSON text under the key mgrGame and compare two
// views of it: the static currSaveInfo in memory and saved(), which parses the stored text anew. A
// test can plant text with FileRecord::setData before startGame(), because the load happens while
// the component starts. restartGame() plays closing and reopening the game, with the wall clock
// moved in between. Since the manager's state is static, a value counts as saved when it shows up
// in the stored text or comes back after a restart.
struct GameRecord : StateWorld {
    void startGame() {
        mainObject()->addComponent<mgrGame>();
        frames(1);
    }
    // Missing text fails the test through EXPECT_TRUE but still returns a default SaveInfo, so the
    // caller's own checks run on instead of dereferencing nothing.
    mgrGame::SaveInfo saved() {
        auto text = FileRecord::getData("mgrGame");
        EXPECT_TRUE(text);
        return text ? RecordJson::read<mgrGame::SaveInfo>(*text) : mgrGame::SaveInfo{};
    }
    // The statics outlive the destroyed object, so they are reset by hand; otherwise old values
    // would still be in memory and a restart would prove nothing about saving. The clock moves
    // before startGame() because the load compares the login time with the current day.
    void restartGame(double secondsLater) {
        host->destroy(mainObject(), true);
        main_ = nullptr;
        mgrGame::resetStatics();
        engine::WallClock::advanceSeconds(secondsLater);
        startGame();
    }
};

// Stage ids run from 1 to 2 here: 0 is raised to 1 and 5 is lowered to 2, while 1 and 2 pass
// unchanged. loadRecord() is called directly, so no component is needed.
TEST_F(GameRecord, StageIdIsClampedToTheStageTable) {
    struct Case {
        int32_t stored, loaded;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        FileRecord::setData("mgrGame", R"({"stageId":)" + std::to_string(c.stored) + "}");
        mgrGame::loadRecord();
        EXPECT_EQ(mgrGame::currSaveInfo.stageId, c.loaded);
        // The corrected id is written back by the load itself; no setter runs between the two
        // checks.
        EXPECT_EQ(saved().stageId, c.loaded) << "saved after the load";
    }
}

TEST_F(GameRecord, ANewLocalDayClearsTheDailyCountersOnly) {
    // Daily and lasting fields are both planted with non-default values, so a reset that clears
    // too much shows up as well as one that clears too little.
    FileRecord::setData("mgrGame", R"({"dailySpeedGameUpCout":3,"historySpeedGameUpCout":9,
        "bDailyReceivedNavigateLaunchReward":true,"bDailyNavigateLaunchRewardScene":true,
        "lastGameLoginTime":0,"stage2LevelIdDict":{"1":4},"levelId2KilledEnemyCountDict":{"4":{"3001":2}}})");
    startGame();
    auto& s = mgrGame::currSaveInfo;
    EXPECT_EQ(s.dailySpeedGameUpCout, 0) << "a login time of 0 is another day";
    EXPECT_FALSE(s.bDailyReceivedNavigateLaunchReward);
    EXPECT_TRUE(s.bDailyNavigateLaunchRewardScene) << "kept by the daily reset";
    EXPECT_EQ(s.historySpeedGameUpCout, 9);
    EXPECT_EQ(s.stage2LevelIdDict.at("1"), 4);
    EXPECT_EQ(s.levelId2KilledEnemyCountDict.at("4").at("3001"), 2);
    EXPECT_EQ(s.lastGameLoginTime, now());
    EXPECT_EQ(saved().lastGameLoginTime, now());

    // This write reaches memory only. The mark call on the next line saves the whole record, which
    // is how the 2 survives the restart.
    s.dailySpeedGameUpCout = 2;
    mgrGame::markDailyReceivedNavigateLaunchReward();
    restartGame(3 * 3600);  // 13:00 the same day
    EXPECT_EQ(mgrGame::currSaveInfo.dailySpeedGameUpCout, 2);
    EXPECT_TRUE(mgrGame::currSaveInfo.bDailyReceivedNavigateLaunchReward);
    // The test starts at 10:00, so 3 hours lead to 13:00 and 11 more to midnight. Only 14 hours
    // have passed by then: the reset follows the calendar day, not a 24-hour span.
    restartGame(11 * 3600);  // 00:00 the next day
    EXPECT_EQ(mgrGame::currSaveInfo.dailySpeedGameUpCout, 0);
    EXPECT_FALSE(mgrGame::currSaveInfo.bDailyReceivedNavigateLaunchReward);
}

// Each row pairs a setter with a check of the one field it changes. The counters are compared with
// exact values, 3 for the chest count and 1 for the two add calls, so a setter that ran twice
// would fail.
TEST_F(GameRecord, EveryFlagSetterSavesAtOnce) {
    startGame();
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<bool(const mgrGame::SaveInfo&)> check;
    } cases[] = {
        {"start animation", [] { mgrGame::markShowStartAni(); }, [](auto& s) { return s.bShowStartAni; }},
        {"first guide player", [] { mgrGame::markFirstGuidePlayer(); }, [](auto& s) { return s.bFirstGuidePlayer; }},
        {"favourite", [] { mgrGame::markAddFavoriteSuccess(); }, [](auto& s) { return s.bAddFavoriteSuccess; }},
        {"launch scene", [] { mgrGame::markDailyNavigateLaunchRewardScene(); },
         [](auto& s) { return s.bDailyNavigateLaunchRewardScene; }},
        {"launch reward", [] { mgrGame::markDailyReceivedNavigateLaunchReward(); },
         [](auto& s) { return s.bDailyReceivedNavigateLaunchReward; }},
        {"grandfather chests", [] { mgrGame::changeAdGrandfatherAdOpenChestCount(3); },
         [](auto& s) { return s.adGrandfatherAdOpenChestCount == 3; }},
        {"ant support", [] { mgrGame::addAdedAntSupportCount(); }, [](auto& s) { return s.adedAntSupportCount == 1; }},
        {"skin offer", [] { mgrGame::addAdedSkinNaikeCount(); }, [](auto& s) { return s.adedSkinNaikeCount == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one record, so this also fails if an earlier row's setter touched this
        // row's field.
        EXPECT_FALSE(c.check(saved()));
        c.set();
        EXPECT_TRUE(c.check(saved()));
        EXPECT_TRUE(c.check(mgrGame::currSaveInfo));
    }
    EXPECT_TRUE(mgrGame::isShowedStartAni());
    EXPECT_TRUE(mgrGame::isFirstGuidePlayer());
    EXPECT_EQ(mgrGame::getAdGrandfatherAdOpenChestCount(), 3);
}

TEST_F(GameRecord, ADamagedRecordIsLoggedAndTheGameStartsFresh) {
    // The text breaks off after a readable stageId of 2. The expected 1 shows that values read
    // before the break are dropped too, not mixed into the fresh record.
    FileRecord::setData("mgrGame", R"({"stageId":2,"completedStageGuideDict":)");
    startGame();
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "mgrGame.loadRecord error")) << log->dump();
    EXPECT_EQ(mgrGame::currSaveInfo.stageId, 1);
    EXPECT_TRUE(mgrGame::currSaveInfo.completedStageGuideDict.empty());
    EXPECT_EQ(saved().stageId, 1) << "the fresh record replaces the damaged text";
}

TEST_F(GameRecord, FavouriteAndCustomerEventsArriveThroughTheBus) {
    startGame();
    MavEventDispatcher::DispatchEvent(BASE_MSG::ADD_FAVORITE_SUCCESS);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ADD_CUSTOMER, std::string("21"));
    // The customer event accepts the building type as text or as a number; both land on the key
    // "21", which gives the count of 2 below.
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ADD_CUSTOMER, 21);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_REMOVE_CUSTOMER, std::string("22"));
    frames(1);  // the entry component pumps the bus
    EXPECT_TRUE(saved().bAddFavoriteSuccess);
    EXPECT_EQ(mgrGame::getExistCustomerCountByBuildingType(21), 2);
    EXPECT_EQ(mgrGame::buildingType2ExistCustomerCountDict.count("22"), 0u) << "an absent key stays absent";
    // DispatchEventImm delivers during the call, so no frame is needed. Three removals meet a
    // count of 2: it goes 1, 0 and stays at 0.
    for (int i = 0; i < 3; ++i) MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_REMOVE_CUSTOMER, std::string("21"));
    EXPECT_EQ(mgrGame::getExistCustomerCountByBuildingType(21), 0) << "not below 0";
    EXPECT_EQ(mgrGame::getExistCustomerCountByBuildingType(99), 0);
}

TEST_F(GameRecord, EnergyWindowAndGamePassTime) {
    startGame();
    EXPECT_FALSE(mgrGame::isEnergyInfiniteValiding());
    // The window is 86400 seconds long with an open end: 86399 seconds after the start it still
    // holds, at exactly 86400 it is over.
    mgrGame::currSaveInfo.lastEnergyInfiniteTime = now() - 86399;
    EXPECT_TRUE(mgrGame::isEnergyInfiniteValiding());
    mgrGame::currSaveInfo.lastEnergyInfiniteTime = now() - 86400;
    EXPECT_FALSE(mgrGame::isEnergyInfiniteValiding());
    mgrGame::_beginTime = now() - 42;
    EXPECT_EQ(mgrGame::getBeginGamePassTime(), 42);
    EXPECT_EQ(mgrGame::step2IconPathDict().at(3), "ui://base/step3_food");
    EXPECT_EQ(mgrGame::mainCameraLookRot.w, 1);
}

}  // namespace
