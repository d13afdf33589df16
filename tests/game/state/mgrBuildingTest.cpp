// Building unlocks: payments toward the price, construction on the wall clock with its
// events (also when it ended while the game was closed), the unlock queries and the
// finish-now cost.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/core/BASE_MSG.h"
#include "game/channel/GameStatistics.h"
#include "game/channel/mgrAdv.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"

using colony::test::ManagerWorld;

namespace {

using B = mgrBuilding;

// Drives mgrBuilding through its static interface, with a small price and level table and a clock
// the tests can move. Payments that reach a building's price start construction; passing time, a
// restart, diamonds or an ad then bring its end, and the unlock shows in queries, sounds,
// statistics and watched events. SetUp has tables, sounds and watches ready before the manager is
// added. Events arrive with a later frame, so tests run frames before reading them.
class mgrBuildingTest : public ManagerWorld {
protected:
    void SetUp() override {
        ManagerWorld::SetUp();
        withTables(R"({
          "building_db": {
            "8001": {"id": "8001", "costMoney": 30, "buildCostTime": 5, "adDecreaseTime": 60},
            "8002": {"id": "8002", "costMoney": 3, "buildCostTime": 0, "preUnlockBuildingIdArr": [8001]},
            "8003": {"id": "8003", "costMoney": 0, "preUnlockBuildingIdArr": []},
            "8004": {"id": "8004", "costMoney": 0, "preUnlockBuildingIdArr": [8001]},
            "8005": {"id": "8005", "costMoney": 2147483647, "buildCostTime": 100},
            "8006": {"id": "8006", "costMoney": 1, "buildCostTime": 3600}
          },
          "building_level_db": {
            "1": {"id": "1", "buildingId": "8001", "level": 0, "upgradeCost": 0},
            "2": {"id": "2", "buildingId": "8001", "level": 1, "upgradeCost": 2},
            "3": {"id": "3", "buildingId": "8001", "level": 2, "upgradeCost": 3}
          },
          "stage_guide_db": {"200": {"id": "200", "bMainGuide": true, "pointId": 200}}
        })");
        withSounds({B::SOUND_BUILD_TIMER_DONE, B::SOUND_BUILDING_UNLOCKED});
        watch({BASE_MSG::MSG_UNLOCK_NEW_BUIDING_CAMERA_GUIDE, BASE_MSG::MSG_UNLOCK_NEW_BUIDING});
        start([](engine::GameObject* o) { o->addComponent<mgrBuilding>(); }, true);
    }
    // Joins event name and payload into one string, so a single comparison covers which events
    // came, for which building and in what order.
    std::vector<std::string> unlockEvents() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.id + ":" + textOf(e.payload));
        return out;
    }
};

TEST_F(mgrBuildingTest, PaymentsInPartsReachThePriceAndConstructionEndsOnTime) {
    EXPECT_TRUE(B::addUnlockBuildingCostedMoney(8001, 12));
    EXPECT_TRUE(B::addUnlockBuildingCostedMoney(8001, 12));
    // 12 + 12 = 24 is below the price of 30, so no construction runs yet; a completion time of 0
    // stands for that.
    EXPECT_EQ(B::getBuildingBuildCompleteTime(8001), 0);
    EXPECT_TRUE(B::addUnlockBuildingCostedMoney(8001, 12));
    // The third payment brings 24 to 36. The excess over 30 stays in the total, neither clamped
    // nor refused, because the price was still open when the payment came.
    EXPECT_EQ(B::getUnlockBuildingCostedMoney(8001), 36);
    // With 36 already at or above 30, a further payment is refused and the total stays as it was.
    EXPECT_FALSE(B::addUnlockBuildingCostedMoney(8001, 12));
    EXPECT_EQ(B::getUnlockBuildingCostedMoney(8001), 36);
    EXPECT_EQ(B::getBuildingBuildCompleteTime(8001), now() + 5);
    EXPECT_TRUE(B::isBuildingBuild(8001));
    EXPECT_FALSE(B::isUnlockedBuildingId(8001));

    // Construction takes 5 s: 4.5 s is still short, and the further 1.0 s makes 5.5 s and passes
    // the end.
    seconds(4.5f);
    EXPECT_FALSE(B::isUnlockedBuildingId(8001));
    seconds(1.0f);
    EXPECT_TRUE(B::isUnlockedBuildingId(8001));
    // Finishing clears the completion time to 0, the same value as before construction, so 0 alone
    // does not tell whether a building is unlocked.
    EXPECT_EQ(B::getBuildingBuildCompleteTime(8001), 0);
    frames(2);
    EXPECT_EQ(unlockEvents(), (std::vector<std::string>{"MSG_UNLOCK_NEW_BUIDING_CAMERA_GUIDE:8001",
                                                        "MSG_UNLOCK_NEW_BUIDING:8001"}));
    ASSERT_EQ(GameStatistics::commonEvents.size(), 1u);
    EXPECT_EQ(GameStatistics::commonEvents[0].id, "8001");
}

TEST_F(mgrBuildingTest, ZeroBuildTimeUnlocksWithinThePaymentAndEventsWaitForThePump) {
    // 8002 lists 8001 as a prerequisite, and 8001 is still locked. The payment is accepted all the
    // same and unlocks 8002, so prerequisites do not hold back a paid building.
    EXPECT_TRUE(B::addUnlockBuildingCostedMoney(8002, 3));
    EXPECT_TRUE(B::isUnlockedBuildingId(8002));
    EXPECT_TRUE(events.empty());
    frames(1);
    EXPECT_EQ(eventIds().size(), 2u);
}

// The player hears the build finish ("10222"), then the unlock ("10306"); a building
// marked again only the unlock.
TEST_F(mgrBuildingTest, FinishedConstructionIsHeardBeforeTheUnlock) {
    using Sounds = std::vector<std::string>;
    EXPECT_TRUE(B::addUnlockBuildingCostedMoney(8001, 30));
    seconds(4.5f);
    EXPECT_TRUE(soundsHeard().empty());
    seconds(1.0f);
    EXPECT_EQ(soundsHeard(), (Sounds{"10222", "10306"}));
    EXPECT_TRUE(B::addUnlockBuildingCostedMoney(8002, 3));  // no build time: at once
    EXPECT_EQ(soundsHeard(), (Sounds{"10222", "10306", "10222", "10306"}));
    // 8002 is already unlocked, so only "10306" is added: the finish sound belongs to the end of a
    // construction, not to the marking.
    B::markUnlockedBuildingId(8002);
    EXPECT_EQ(soundsHeard(), (Sounds{"10222", "10306", "10222", "10306", "10306"}));
}

TEST_F(mgrBuildingTest, ConstructionThatEndedWhileClosedCompletesAtStartAndOneStillRunningResumes) {
    B::addUnlockBuildingCostedMoney(8001, 30);
    B::addUnlockBuildingCostedMoney(8006, 1);
    // The restart comes 60 s later. 8001 needed 5 s and is long done; 8006 needs 3600 s and has
    // 3600 - 60 = 3540 s left, because the stored end time is kept rather than restarted.
    restartAll(60);
    EXPECT_TRUE(B::isUnlockedBuildingId(8001));
    EXPECT_FALSE(B::isUnlockedBuildingId(8006));
    EXPECT_EQ(B::getBuildingBuildCompleteTime(8006), now() + 3540);
    // The completion made during the start also queues its events, so a frame has to pass before
    // they can be read.
    frames(1);
    EXPECT_EQ(unlockEvents(), (std::vector<std::string>{"MSG_UNLOCK_NEW_BUIDING_CAMERA_GUIDE:8001",
                                                        "MSG_UNLOCK_NEW_BUIDING:8001"}));
    // The record reached the save: a further restart keeps the unlock.
    restartAll(1);
    EXPECT_TRUE(B::isUnlockedBuildingId(8001));
}

TEST_F(mgrBuildingTest, PaymentsSaturateAtTheIntegerMaximum) {
    EXPECT_TRUE(B::addUnlockBuildingCostedMoney(8005, 2000000000));
    EXPECT_EQ(B::getBuildingBuildCompleteTime(8005), 0);
    // The plain sum, 4000000000, does not fit in an int32_t. The total stops at INT32_MAX instead
    // of wrapping negative, and as that equals the price of 2147483647, construction starts.
    EXPECT_TRUE(B::addUnlockBuildingCostedMoney(8005, 2000000000));
    EXPECT_EQ(B::getUnlockBuildingCostedMoney(8005), INT32_MAX);
    EXPECT_EQ(B::getBuildingBuildCompleteTime(8005), now() + 100);
    EXPECT_FALSE(B::addUnlockBuildingCostedMoney(8005, 1));
}

TEST_F(mgrBuildingTest, PaymentsTowardFreeOrUnknownBuildingsAreRefused) {
    // 8003 costs 0, so there is nothing to pay toward; 9876 has no row, and its id goes to the
    // log.
    EXPECT_FALSE(B::addUnlockBuildingCostedMoney(8003, 5));
    EXPECT_FALSE(B::addUnlockBuildingCostedMoney(9876, 5));
    EXPECT_TRUE(log->contains("9876"));
    // A refused payment must not leave an empty entry for the building in the save data.
    EXPECT_TRUE(B::currSaveInfo.unlockBuildingId2CostedMoneyDict.count("8003") == 0);
}

TEST_F(mgrBuildingTest, UnlockQueries) {
    // Ids of 0 and below count as unlocked, an id without a row as locked. A free building follows
    // its prerequisites: 8003 has none and is open, 8004 waits for 8001. 8001 has a price and is
    // unpaid.
    struct Case {
        int32_t id;
        bool unlocked;
    } cases[] = {{0, true}, {-5, true}, {9876, false}, {8003, true}, {8004, false}, {8001, false}};
    for (const auto& c : cases) EXPECT_EQ(B::isUnlockedBuildingId(c.id), c.unlocked) << c.id;
    // An explicit mark wins over the prerequisite: 8004 opens although 8001 is still locked.
    B::markUnlockedBuildingId(8004);
    EXPECT_TRUE(B::isUnlockedBuildingId(8004));
}

TEST_F(mgrBuildingTest, MarkingAgainSendsNothingAndTheAdWaitsForTheMainGuides) {
    B::markUnlockedBuildingId(8001);
    // Guide 200, the one main guide in the table, is not completed yet, so this unlock requests no
    // ad.
    EXPECT_TRUE(mgrAdv::dispatched.empty());
    frames(1);
    // Drops the events of the first unlock, so whatever is found afterwards can only come from the
    // second mark.
    events.clear();
    B::markUnlockedBuildingId(8001);
    frames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(GameStatistics::commonEvents.size(), 1u);

    mgrGame::markCompletedStageGuideId(200);
    // Uses a building not unlocked before: with the main guide done, its first unlock dispatches
    // exactly one ad.
    B::markUnlockedBuildingId(8002);
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "insert_PanelFindMeDouyin");
}

TEST_F(mgrBuildingTest, FinishNowCostsOneDiamondPerStartedMinuteAndAdTakesTimeOff) {
    // No construction is running for 8006 yet, so there is nothing to finish.
    EXPECT_FALSE(B::buildCompleteNow(8006, false));
    B::addUnlockBuildingCostedMoney(8006, 1);
    // Leaves 61 s of the 3600 s. That is one full minute and one started minute, so the cost is 2
    // diamonds, not 1.
    engine::WallClock::advanceSeconds(3600 - 61);
    EXPECT_EQ(B::getBuildCompleteNowCost(8006), 2);
    // 10 diamonds at start, minus 2.
    EXPECT_TRUE(B::buildCompleteNow(8006, false));
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), 8);
    // Paying does not unlock within the call. It moves the end to one second from now, and the
    // regular completion does the rest, hence the 1.2 s wait below.
    EXPECT_EQ(B::getBuildingBuildCompleteTime(8006), now() + 1);
    seconds(1.2f);
    EXPECT_TRUE(B::isUnlockedBuildingId(8006));
    EXPECT_FALSE(B::buildCompleteNow(8006, true));

    B::addUnlockBuildingCostedMoney(8001, 30);
    // The ad takes off 60 s while only 5 s are left, so the construction ends and the building
    // unlocks within the call.
    EXPECT_TRUE(B::speedUpBuildingBuildCompleteTime(8001));
    EXPECT_TRUE(B::isUnlockedBuildingId(8001));
}

TEST_F(mgrBuildingTest, LevelUpCounterIsComparedWithEverythingPaid) {
    // The pair is the amount paid and the amount needed for the next level. At level 0 the need is
    // 2, taken from the row of level 1.
    EXPECT_EQ(B::getBuildingLevelUpProgress(8001), (std::array<int32_t, 2>{0, 2}));
    EXPECT_TRUE(B::addOneLevelUpBuildingCostedMoney(8001));
    EXPECT_EQ(B::getBuildingLevel(8001), 0);
    EXPECT_TRUE(B::addOneLevelUpBuildingCostedMoney(8001));
    EXPECT_EQ(B::getBuildingLevel(8001), 1);
    // The counter is not reset at a level-up, so upgrade costs are running totals: 2 paid gives
    // level 1, and this third payment reaches the 3 of level 2. It does not take 2 + 3 = 5.
    EXPECT_TRUE(B::addOneLevelUpBuildingCostedMoney(8001));
    EXPECT_EQ(B::getBuildingLevel(8001), 2);
    // The table ends at level 2, so a further payment is refused and the progress stays at 3 of 3.
    EXPECT_FALSE(B::addOneLevelUpBuildingCostedMoney(8001));
    EXPECT_EQ(B::getBuildingLevelUpProgress(8001), (std::array<int32_t, 2>{3, 3}));
}

}  // namespace
