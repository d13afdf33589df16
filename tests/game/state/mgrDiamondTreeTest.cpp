// Money trees: trees per gold mine at start, knocking units off, the 2 s refill check on
// the wall clock with research effects (also after the game was closed), new output
// indexes, killed guards and the tick counter.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/save/FileRecord.h"
#include "game/state/mgrDiamondTree.h"
#include "game/state/mgrResearch.h"

using colony::test::ManagerWorld;

namespace {

// Gold mine 8010 grows a coin tree (index 0) and a diamond tree (index 1); 8011 is no
// gold mine. Research: 801 (type 8, 20 %), 301 (type 3, 50 %), 1001 (type 10, 100 %).
const char* kTables = R"({
  "building_db": {
    "8010": {"id": "8010", "buildingType": 23, "goldOutputItemArr": [2, 1], "goldGuardId": 7001},
    "8011": {"id": "8011", "buildingType": 21, "goldOutputItemArr": [2]}
  },
  "diamond_tree_db": {
    "1": {"id": "1", "maxCount": 3, "fullGapTime": 600},
    "2": {"id": "2", "maxCount": 2, "fullGapTime": 300}
  },
  "research_template_db": {
    "801": {"id": "801", "layerIndex": 0, "type": 8, "typeResearchLevel": 1, "typeValue": 20},
    "301": {"id": "301", "layerIndex": 0, "type": 3, "typeResearchLevel": 1, "typeValue": 50},
    "1001": {"id": "1001", "layerIndex": 0, "type": 10, "typeResearchLevel": 1, "typeValue": 100}
  }
})";

// Follows money trees from creation through emptying to refilling, with research bonuses and the
// killed guard marks alongside. Emptying a tree stores the time; a periodic check compares the
// wait with the wall clock, refills the tree and sends an event. The check itself runs on game
// time, so tests move the wall clock first and then let game time pass. SetUp adds the research
// manager before the tree manager, whose refills use its effects.
struct mgrDiamondTreeTest : ManagerWorld {
    void SetUp() override {
        ManagerWorld::SetUp();
        withTables(kTables);
        start(
            [](engine::GameObject* o) {
                o->addComponent<mgrResearch>();
                o->addComponent<mgrDiamondTree>();
            },
            true);
        watch({BASE_MSG::MSG_DIAMOND_TREE_FULL_COUNT});
    }
    // Game time for the 2 s check to run at least once.
    void check() { seconds(2.1f); }
    // Frames until the check has run once more.
    void nextCheck() {
        // The record id changes with a check, so it serves to detect one. The limit of 200 frames
        // ends the loop even if no check comes.
        const int32_t before = mgrDiamondTree::currSaveInfo.tmpRecordId;
        for (int i = 0; i < 200 && mgrDiamondTree::currSaveInfo.tmpRecordId == before; ++i) frames(1);
    }
    // The coin tree holds 2 units at the start, so two knocks empty it and begin its wait.
    void emptyCoinTree() {
        mgrDiamondTree::downOneDiamond(8010, 0);
        mgrDiamondTree::downOneDiamond(8010, 0);
    }
};

TEST_F(mgrDiamondTreeTest, GoldMinesGetFullTreesAtStart) {
    const auto* coin = mgrDiamondTree::getTreeInfoByBuildingId(8010, 0);
    const auto* diamond = mgrDiamondTree::getTreeInfoByBuildingId(8010, 1);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(diamond, nullptr);
    EXPECT_EQ(coin->downItemId, 2);
    // Limits are looked up by output item: index 0 yields item 2, whose row allows 2 units, and
    // index 1 yields item 1, whose row allows 3.
    EXPECT_EQ(coin->currDiamondCount, 2);
    EXPECT_EQ(coin->maxDiamondCount, 2);
    EXPECT_EQ(diamond->downItemId, 1);
    EXPECT_EQ(diamond->goldTreeIndex, 1);
    EXPECT_EQ(diamond->currDiamondCount, 3);
    // 0 means that no wait is running; a full tree has none.
    EXPECT_EQ(diamond->lastGenDiamondTime, 0);
    EXPECT_EQ(mgrDiamondTree::getTreeInfoByBuildingId(8011, 0), nullptr);
    EXPECT_EQ(mgrDiamondTree::getTreeInfoByBuildingId(8010, 2), nullptr);
    // A missing tree reads as 0 units here, while getTreeInfoByBuildingId returns null for it, so
    // callers of that one must check.
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8010, 2), 0);
    // The new trees are written to the save during the start, without waiting for a first knock.
    EXPECT_TRUE(FileRecord::getData("mgrDiamondTree")->find("\"8010\"") != std::string::npos);
}

TEST_F(mgrDiamondTreeTest, AnEmptiedTreeRefillsAfterItsResearchedWait) {
    mgrResearch::markResearchCompleted("801");  // wait 300 s x 0.8 = 240 s
    mgrResearch::markResearchCompleted("301");  // coin trees hold 2 x 1.5 = 3 when refilled
    mgrDiamondTree::downOneDiamond(8010, 0);
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8010, 0), 1);
    // One unit is left, so the wait has not begun; only the knock that takes the last unit stores
    // the time.
    EXPECT_EQ(mgrDiamondTree::getTreeInfoByBuildingId(8010, 0)->lastGenDiamondTime, 0);
    mgrDiamondTree::downOneDiamond(8010, 0);
    const int64_t emptiedAt = now();
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8010, 0), 0);
    EXPECT_EQ(mgrDiamondTree::getTreeInfoByBuildingId(8010, 0)->lastGenDiamondTime, emptiedAt);

    // Knocking an empty tree changes and saves nothing.
    const auto saved = FileRecord::getData("mgrDiamondTree");
    mgrDiamondTree::downOneDiamond(8010, 0);
    // No tree exists for 8099, and the call must not create or save one.
    mgrDiamondTree::downOneDiamond(8099, 0);
    EXPECT_EQ(FileRecord::getData("mgrDiamondTree"), saved);

    // One second short of the 240 s wait, so the check must neither refill the tree nor send an
    // event.
    engine::WallClock::advanceSeconds(239);
    check();
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8010, 0), 0);
    EXPECT_TRUE(events.empty());

    engine::WallClock::advanceSeconds(1);
    check();
    const auto* tree = mgrDiamondTree::getTreeInfoByBuildingId(8010, 0);
    EXPECT_EQ(tree->currDiamondCount, 3);
    // The refill raises the stored limit along with the count, from 2 to 3, so the two stay equal.
    EXPECT_EQ(tree->maxDiamondCount, 3);
    // The refill leaves its own time here, 240 s after the emptying, and does not go back to the 0
    // of an untouched tree.
    EXPECT_EQ(tree->lastGenDiamondTime, emptiedAt + 240);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(textOf(events[0].payload), "8010");
    // The diamond tree was not empty and is left alone.
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8010, 1), 3);
}

TEST_F(mgrDiamondTreeTest, DiamondTreesUseTheirOwnResearch) {
    mgrResearch::markResearchCompleted("1001");
    mgrResearch::markResearchCompleted("301");
    for (int i = 0; i < 3; ++i) mgrDiamondTree::downOneDiamond(8010, 1);
    engine::WallClock::advanceSeconds(600);
    check();
    // Only research 1001 applies: 3 units plus 100 % make 6. Research 301 is completed too, but
    // its 50 % belongs to coin trees and must not add to this.
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8010, 1), 6);
}

TEST_F(mgrDiamondTreeTest, ATreeWhoseWaitPassedWhileClosedRefillsAtTheFirstCheck) {
    emptyCoinTree();
    // 301 s is just past the 300 s wait of the coin tree; no research shortens it here.
    restartAll(301);
    frames(2);  // the first check runs at the first tick
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8010, 0), 2);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_DIAMOND_TREE_FULL_COUNT).size(), 1u);
}

TEST_F(mgrDiamondTreeTest, TheCheckStandsStillWhileTheGameIsPaused) {
    emptyCoinTree();
    engine::WallClock::advanceSeconds(400);
    // The wall clock is already 100 s past the 300 s wait, but at time scale 0 game time stops and
    // no check runs. Once the scale is back at 1, the next check refills at once, as the wait
    // itself went on during the pause.
    engine::Time::setTimeScale(0);
    check();
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8010, 0), 0);
    engine::Time::setTimeScale(1);
    check();
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8010, 0), 2);
}

TEST_F(mgrDiamondTreeTest, NewOutputIndexGetsAFullTreeAndNewMinesGetTreesAtStart) {
    withTables(R"({"building_db": {
        "8010": {"id": "8010", "buildingType": 23, "goldOutputItemArr": [2, 1, 1]},
        "8012": {"id": "8012", "buildingType": 23, "goldOutputItemArr": [1]}
    }})");
    // The tables change while the manager runs. The check adds the missing index 2 to 8010, which
    // already has trees, and fills it with the 3 units of item 1. 8012 has no trees yet and gets
    // them at the next start.
    check();
    ASSERT_NE(mgrDiamondTree::getTreeInfoByBuildingId(8010, 2), nullptr);
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8010, 2), 3);
    EXPECT_EQ(mgrDiamondTree::getTreeInfoByBuildingId(8012, 0), nullptr);  // the check skips it
    restartAll(1);
    EXPECT_EQ(mgrDiamondTree::getCurrDiamondCount(8012, 0), 3);
}

TEST_F(mgrDiamondTreeTest, KilledGuardsStayKilled) {
    EXPECT_FALSE(mgrDiamondTree::isGoldGuardKilled(8010));
    mgrDiamondTree::markGoldGuardKilled(8010);
    const auto saved = FileRecord::getData("mgrDiamondTree");
    FileRecord::setData("mgrDiamondTree", *saved + " ");  // shows whether a second mark writes
    mgrDiamondTree::markGoldGuardKilled(8010);
    // The added space is still there, so the second mark wrote nothing; a save would have replaced
    // the record.
    EXPECT_EQ(*FileRecord::getData("mgrDiamondTree"), *saved + " ");
    // Puts the manager's own record back, so the restart reads exactly what the first mark saved.
    FileRecord::setData("mgrDiamondTree", *saved);
    restartAll(1);
    EXPECT_TRUE(mgrDiamondTree::isGoldGuardKilled(8010));
    // The mark is kept per building: killing the guard of 8010 does not touch 8011.
    EXPECT_FALSE(mgrDiamondTree::isGoldGuardKilled(8011));
}

TEST_F(mgrDiamondTreeTest, TickCounterWrapsAfterTenThousand) {
    mgrDiamondTree::currSaveInfo.tmpRecordId = 9999;
    // Waits for exactly one change of the counter; check() may let more than one check pass and
    // would make the value uncertain.
    nextCheck();
    EXPECT_EQ(mgrDiamondTree::currSaveInfo.tmpRecordId, 10000);
    nextCheck();
    // 10000 is still a valid value. The check after it leaves 2, not 0 or 1, so code reading the
    // counter must not expect it to restart from zero.
    EXPECT_EQ(mgrDiamondTree::currSaveInfo.tmpRecordId, 2);
}

}  // namespace
