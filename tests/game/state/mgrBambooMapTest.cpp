// Map number and unlocked maps; the unlock cost read from its text.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/core/BASE_MSG.h"
#include "game/state/mItem.h"
#include "game/state/mgrBambooMap.h"

using colony::test::ManagerWorld;

namespace {

// Checks the current map number, the set of unlocked maps and the unlock price against a three-row
// table: a readable cost, a cost with a non-digit character, and a row with no cost. SetUp loads
// the table before the manager is added and watches the map change event. One test carries state
// through the save by restarting, the other sets the coins directly and asks whether they cover a
// cost.
struct mgrBambooMapTest : ManagerWorld {
    void SetUp() override {
        ManagerWorld::SetUp();
        withTables(R"({"scene_rep_unlock_map_db": {
            "1": {"id": "1", "unlockCost": "5000"},
            "2": {"id": "2", "unlockCost": "5千"},
            "3": {"id": "3"}
        }})");
        start([](engine::GameObject* o) { o->addComponent<mgrBambooMap>(); });
        watch({BASE_MSG::MSG_BAMBOO_MAPNO_CHANGED});
    }
};

TEST_F(mgrBambooMapTest, NewGameIsOnMapZeroWhichIsUnlockedAndChangesAreSaved) {
    EXPECT_EQ(mgrBambooMap::getCurrBambooMapNo(), 0);
    EXPECT_TRUE(mgrBambooMap::isUnlockedMap(0));
    EXPECT_FALSE(mgrBambooMap::isUnlockedMap(1));
    mgrBambooMap::markUnlcokedMap(1);
    mgrBambooMap::setBambooMapNo(1);
    frames(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_BAMBOO_MAPNO_CHANGED).size(), 1u);
    // Succeeds for map 5 although the table has no such row, but does not record it: after the
    // restart below, map 5 reads as locked.
    EXPECT_TRUE(mgrBambooMap::tryUnlockMap(5, false, false, false));

    restartAll(1);
    EXPECT_EQ(mgrBambooMap::getCurrBambooMapNo(), 1);
    EXPECT_TRUE(mgrBambooMap::isUnlockedMap(0));
    EXPECT_TRUE(mgrBambooMap::isUnlockedMap(1));
    EXPECT_FALSE(mgrBambooMap::isUnlockedMap(5));

    // A stored null list reads as map 0 unlocked.
    FileRecord::setData("mgrBambooMap", R"({"currMapNo": 1, "unlockedMapNoDict": null})");
    restartAll(1);
    EXPECT_EQ(mgrBambooMap::getCurrBambooMapNo(), 1);
    EXPECT_TRUE(mgrBambooMap::isUnlockedMap(0));
}

TEST_F(mgrBambooMapTest, UnlockCostIsComparedWithTheCoinsHeld) {
    struct Case {
        const char* name;
        int32_t map;
        int32_t coins;
        bool enough;
    } cases[] = {
        {"exact cost", 1, 5000, true},
        {"one short", 1, 4999, false},
        {"unreadable cost", 2, 100000, false},
        {"no cost text", 3, 0, false},
        {"no row", 9, 100000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Item "2" is the coin balance. It is set to an absolute amount, so no case depends on
        // what an earlier one left behind.
        mItem::Inst->setItem("2", c.coins);
        // A missing or unreadable cost does not count as free: map 3 is refused with 0 coins, and
        // map 2 even with 100000.
        EXPECT_EQ(mgrBambooMap::isEnoughtUnlockMap(c.map), c.enough);
    }
    EXPECT_TRUE(log->contains("unlockCost \"5千\""));
}

}  // namespace
