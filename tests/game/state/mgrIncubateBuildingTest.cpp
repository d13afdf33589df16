// Incubators: eggs per slot, incubation on the wall clock (also while closed), the ad
// speed-up, the hatch event and the counts.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Tools.h"
#include "game/state/mgrIncubateBuilding.h"

using colony::test::ManagerWorld;

namespace {

using M = mgrIncubateBuilding;

// Tests for incubator slots, addressed by building id and slot index, where the end of an
// incubation is measured on the wall clock but noticed by a check that runs on game time. The two
// clocks are moved separately: WallClock::advanceSeconds makes time pass, seconds() runs frames so
// the check can fire, and later() does both. A slot goes from started to unlocked, and the hatch
// is announced by an event that hatched() collects as "building,slot" texts. restartAll() covers
// time that passes while the game is closed.
class mgrIncubateBuildingTest : public ManagerWorld {
protected:
    void SetUp() override {
        ManagerWorld::SetUp();
        // Building 8001 has slots of 60, 3600 and 120 seconds, and 8003 a single slot of 30. The
        // times in the tests below are measured against these.
        withTables(R"({"building_db": {
            "8001": {"id": "8001", "buildingType": 24, "incubateAntId": 2201, "incubateAntTimeArr": [60, 3600, 120]},
            "8003": {"id": "8003", "buildingType": 24, "incubateAntId": 2101, "incubateAntTimeArr": [30]}
        }})");
        watch({BASE_MSG::MSG_BUILDING_INDEX_INCUBATE_COMPLETED});
        start([](engine::GameObject* o) { o->addComponent<mgrIncubateBuilding>(); }, true);
    }
    // Moves the wall clock and lets the 1 s check run.
    void later(double s) {
        engine::WallClock::advanceSeconds(s);
        // 1.1 seconds of frames are enough for one check. They do not move the wall clock: after
        // later(30) a 60-second slot has exactly 30 left.
        seconds(1.1f);
    }
    std::vector<std::string> hatched() const {
        std::vector<std::string> out;
        for (const auto& e : eventsOf(BASE_MSG::MSG_BUILDING_INDEX_INCUBATE_COMPLETED)) out.push_back(textOf(e.payload));
        return out;
    }
};

TEST_F(mgrIncubateBuildingTest, NormalSlotNeedsOneEggAndSuperSlotThree) {
    M::addDropedEgg("8001", 0, 1);
    EXPECT_TRUE(M::isEnoughEggUnlockAntIndex("8001", 0, false));
    M::addDropedEgg("8001", 2, 2);
    EXPECT_FALSE(M::isEnoughEggUnlockAntIndex("8001", 2, true));
    M::addDropedEgg("8001", 2, 1);
    EXPECT_TRUE(M::isEnoughEggUnlockAntIndex("8001", 2, true));
    // 1 + 2 + 1 eggs. Asking whether there are enough used none of them up.
    EXPECT_EQ(M::getToaalDropedEggCount(), 4);
}

TEST_F(mgrIncubateBuildingTest, SlotHatchesAfterItsTimeOnTheWallClockAndAnnouncesOnce) {
    M::markBuildingStartBuildAntIndex("8001", 0);
    EXPECT_TRUE(M::isBuildingAntIndex("8001", 0));
    EXPECT_EQ(M::getBuildingAntIndexCompleteLeftSecTime("8001", 0), 60);
    // A second start does not move the end.
    later(30);
    M::markBuildingStartBuildAntIndex("8001", 0);
    EXPECT_EQ(M::getBuildingAntIndexCompleteLeftSecTime("8001", 0), 30);
    later(29);
    // 59 of the 60 seconds have passed. The next second reaches the end exactly, and that already
    // counts as hatched.
    EXPECT_FALSE(M::isUnlockedAntIndex("8001", 0));
    later(1);
    EXPECT_TRUE(M::isUnlockedAntIndex("8001", 0));
    EXPECT_FALSE(M::isBuildingAntIndex("8001", 0));
    EXPECT_EQ(M::getBuildingAntIndexCompleteLeftSecTime("8001", 0), 0);
    // The hatch event is posted, so it needs frames to arrive before it can be read.
    frames(2);
    EXPECT_EQ(hatched(), (std::vector<std::string>{"8001,0"}));
    // Marking a hatched slot again sends nothing.
    M::markBuildingUnlockAntIndex("8001", 0);
    frames(2);
    EXPECT_EQ(hatched().size(), 1u);
}

TEST_F(mgrIncubateBuildingTest, SlotWhoseTimePassedWhileClosedHatchesAtTheFirstCheck) {
    M::markBuildingStartBuildAntIndex("8001", 2);
    M::markBuildingStartBuildAntIndex("8003", 0);
    EXPECT_TRUE(hatched().empty());
    // 125 seconds cover both the 120 of slot 2 and the 30 of building 8003. Each one still gets
    // its event after the restart.
    restartAll(125);
    frames(2);
    EXPECT_TRUE(M::isUnlockedAntIndex("8001", 2));
    EXPECT_TRUE(M::isUnlockedAntIndex("8003", 0));
    EXPECT_EQ(hatched(), (std::vector<std::string>{"8001,2", "8003,0"}));
}

TEST_F(mgrIncubateBuildingTest, CheckStandsStillWhileTheGameIsPausedButTheClockRunsOn) {
    M::markBuildingStartBuildAntIndex("8003", 0);
    engine::Time::setTimeScale(0);
    // 40 seconds are more than the 30 needed, but at time scale 0 the check does not come round.
    // Back at scale 1, the next check finds the end already past.
    later(40);
    EXPECT_FALSE(M::isUnlockedAntIndex("8003", 0));
    engine::Time::setTimeScale(1);
    seconds(1.1f);
    EXPECT_TRUE(M::isUnlockedAntIndex("8003", 0));
}

TEST_F(mgrIncubateBuildingTest, TwoAdSpeedUpsHatchAnHourSlotAtTheNextCheck) {
    M::markBuildingStartBuildAntIndex("8001", 1);
    M::speedUpBuildAntIndexTime("8001", 1);
    EXPECT_EQ(M::getBuildingAntIndexCompleteLeftSecTime("8001", 1), 1800);
    // Each speed-up takes off 1800 seconds, not half of the rest: 3600, 1800, 0. The wall clock
    // never moves here, so halving would leave 900 and the slot would not hatch.
    M::speedUpBuildAntIndexTime("8001", 1);
    // Not incubating: nothing to speed up, nothing stored.
    M::speedUpBuildAntIndexTime("8001", 0);
    EXPECT_FALSE(M::isBuildingAntIndex("8001", 0));
    seconds(1.1f);
    EXPECT_TRUE(M::isUnlockedAntIndex("8001", 1));
}

TEST_F(mgrIncubateBuildingTest, LeftSecondsRoundUp) {
    M::markBuildingStartBuildAntIndex("8003", 0);
    // 30 - 28.5 leaves 1.5, shown as 2. Five more seconds go 3.5 past the end, and the answer
    // stops at 0 rather than turning negative.
    engine::WallClock::advanceSeconds(28.5);
    EXPECT_EQ(M::getBuildingAntIndexCompleteLeftSecTime("8003", 0), 2);
    engine::WallClock::advanceSeconds(5);
    EXPECT_EQ(M::getBuildingAntIndexCompleteLeftSecTime("8003", 0), 0);
}

TEST_F(mgrIncubateBuildingTest, SlotOutsideTheRowOrWithoutRowDoesNotStart) {
    // Building 8003 has one slot time, so index 4 has none; building 7777 has no row at all.
    // Neither leaves a started slot behind.
    M::markBuildingStartBuildAntIndex("8003", 4);
    M::markBuildingStartBuildAntIndex("7777", 0);
    EXPECT_FALSE(M::isBuildingAntIndex("8003", 4));
    EXPECT_FALSE(M::isBuildingAntIndex("7777", 0));
    EXPECT_TRUE(log->contains("7777"));
}

TEST_F(mgrIncubateBuildingTest, CountsByAntIdIncludeSuperSlotsAndSkipUnknownBuildings) {
    M::markBuildingUnlockAntIndex("8001", 0);
    M::markBuildingUnlockAntIndex("8001", 2);
    M::markBuildingUnlockAntIndex("8003", 0);
    // Building "0" has no row and so no ant id. It is left out of each count by id, even for id 0,
    // but still adds to the total of 4.
    M::markBuildingUnlockAntIndex("0", 0);
    EXPECT_EQ(M::getIncubateAntCountById(2201), 2);
    EXPECT_EQ(M::getIncubateAntCountById(2101), 1);
    EXPECT_EQ(M::getIncubateAntCountById(0), 0);
    EXPECT_EQ(M::getIncubateAntCount(), 4);
}

TEST_F(mgrIncubateBuildingTest, SuperAntRevealIsRecordedOnceAndSurvivesRestart) {
    EXPECT_FALSE(M::isSuperAntShowed("8001", 2));
    M::markSuperAntShowed("8001", 2);
    M::markSuperAntShowed("8001", 2);
    M::markSuperAntShowed("8001", 0);
    restartAll(1);
    EXPECT_TRUE(M::isSuperAntShowed("8001", 2));
    // The repeated mark added nothing, and the slots keep the order in which they were marked.
    EXPECT_EQ(M::currSaveInfo.buildingSuperAntShowDict["8001"], (std::vector<int32_t>{2, 0}));
}

}  // namespace
