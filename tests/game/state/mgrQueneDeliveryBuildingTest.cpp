// The queen's room: meat toward levels (one level per delivery), the progress pair, the
// clamp of a saved level, and the snail.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/save/FileRecord.h"
#include "game/state/mgrQueneDeliveryBuilding.h"

using colony::test::ManagerWorld;

namespace {

// Queen rows listed out of level order; 8001 is another building's row.
const char* kTables = R"({
  "building_level_db": {
    "3": {"id": "3", "buildingId": "9999", "level": 2, "upgradeCost": 8},
    "1": {"id": "1", "buildingId": "9999", "level": 0, "upgradeCost": 0},
    "9": {"id": "9", "buildingId": "8001", "level": 1, "upgradeCost": 1},
    "2": {"id": "2", "buildingId": "9999", "level": 1, "upgradeCost": 5}
  }
})";

// A level's cost sits in the row of the level being reached: going from level 0 to 1 takes the 5
// of row 2, from 1 to 2 the 8 of row 3. Tests start at level 0 with no meat.
struct mgrQueneDeliveryBuildingTest : ManagerWorld {
    using Queen = mgrQueneDeliveryBuilding;
    void SetUp() override {
        ManagerWorld::SetUp();
        withTables(kTables);
        start([](engine::GameObject* o) { o->addComponent<mgrQueneDeliveryBuilding>(); });
        watch({BASE_MSG::MSG_QUENE_DELIVERY_MEAT_CHANGED, BASE_MSG::MSG_QUENE_DELIVERY_LVUP_SUCCESSED,
               BASE_MSG::MSG_QUENE_SNAIL_OWN});
    }
    // Units are added one call at a time because a call raises at most one level.
    void deliver(int n) {
        for (int i = 0; i < n; ++i) Queen::addMeatCount(1);
    }
    size_t levelUps() const { return eventsOf(BASE_MSG::MSG_QUENE_DELIVERY_LVUP_SUCCESSED).size(); }
};

TEST_F(mgrQueneDeliveryBuildingTest, DeliveriesClimbTheSortedLevels) {
    // The row of building 8001 is left out, so three of the four rows remain.
    ASSERT_EQ(Queen::queneDeliveryLevelDatas.size(), 3u);
    EXPECT_EQ(Queen::getLvupProgress(), (std::array<int32_t, 2>{0, 5}));
    deliver(4);
    EXPECT_EQ(Queen::getQueneLevel(), 0);
    deliver(1);
    EXPECT_EQ(Queen::getQueneLevel(), 1);
    EXPECT_EQ(Queen::getLvupProgress(), (std::array<int32_t, 2>{0, 8}));
    // Reaching level 1 used up its 5 meat, so the count starts from 0 again and 8 more are needed.
    deliver(8);
    EXPECT_EQ(Queen::getQueneLevel(), 2);
    deliver(3);
    EXPECT_EQ(Queen::getQueneLevel(), 2);
    EXPECT_EQ(Queen::getLvupProgress(), (std::array<int32_t, 2>{3, 8}));  // the top row's cost
    frames(1);
    // One event per call: 4 + 1 + 8 + 3 = 16. They arrive with the frame above.
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_QUENE_DELIVERY_MEAT_CHANGED).size(), 16u);
    EXPECT_EQ(levelUps(), 2u);
    restartAll(1);
    EXPECT_EQ(Queen::getQueneLevel(), 2);
    EXPECT_EQ(Queen::getLvupProgress()[0], 3);
}

TEST_F(mgrQueneDeliveryBuildingTest, OneLevelPerCallEvenWhenTheMeatCoversMore) {
    Queen::addMeatCount(12);
    // 12 - 5 = 7 meat are left at level 1; one more makes 8, which pays for level 2 and leaves 0.
    EXPECT_EQ(Queen::getQueneLevel(), 1);
    EXPECT_EQ(Queen::getLvupProgress()[0], 7);
    Queen::addMeatCount(1);
    EXPECT_EQ(Queen::getQueneLevel(), 2);
    EXPECT_EQ(Queen::getLvupProgress()[0], 0);
    EXPECT_FALSE(Queen::tryAutoUpgrade());
    // A negative delta never leaves negative meat.
    Queen::addMeatCount(-5);
    EXPECT_EQ(Queen::getLvupProgress()[0], 0);
    frames(1);
    EXPECT_EQ(levelUps(), 2u);
}

TEST_F(mgrQueneDeliveryBuildingTest, ASavedLevelOutsideTheTableIsClamped) {
    for (const char* stored : {R"({"currLevel": 7, "ownMeadCount": 4})", R"({"currLevel": -3, "ownMeadCount": 4})"}) {
        FileRecord::setData("mgrQueneDeliveryBuilding", stored);
        restartAll(1);
        // The table runs from level 0 to 2, so 7 becomes 2 and -3 becomes 0.
        const int32_t expected = std::string(stored).find("-3") != std::string::npos ? 0 : 2;
        EXPECT_EQ(Queen::getQueneLevel(), expected) << stored;
        EXPECT_EQ(Queen::getLvupProgress()[1], expected == 2 ? 8 : 5);
        // The record holds the clamped level too, not only the memory.
        auto text = FileRecord::getData("mgrQueneDeliveryBuilding");
        ASSERT_TRUE(text.has_value());
        // The default of -100 is no possible level, so a missing key fails the check as well.
        EXPECT_EQ(engine::Json::parse(*text).value("currLevel", -100), expected) << *text;
        Queen::addMeatCount(1);  // no out-of-range row is read
    }
}

TEST_F(mgrQueneDeliveryBuildingTest, WithoutQueenRowsNothingLevels) {
    // The tables are replaced after the fixture has already started the manager, so the restart is
    // what makes it read the empty one.
    withTables(R"({"building_level_db": {}})");
    restartAll(1);
    Queen::addMeatCount(100);
    EXPECT_EQ(Queen::getQueneLevel(), 0);
    // Without rows the cost is 0, yet having more meat than that must not raise the level.
    EXPECT_EQ(Queen::getLvupProgress(), (std::array<int32_t, 2>{100, 0}));
    EXPECT_TRUE(log->contains("building_level_db has no row"));
}

TEST_F(mgrQueneDeliveryBuildingTest, TheSnailOnceOwnedStaysOwned) {
    EXPECT_FALSE(Queen::isOwnedSnail());
    Queen::markSnailOwned();
    frames(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_QUENE_SNAIL_OWN).size(), 1u);
    restartAll(1);
    // The restart begins a new run, so this answer comes from the saved record.
    EXPECT_TRUE(Queen::isOwnedSnail());
}

}  // namespace
