// The food store: held meat and its history follow every change without going below 0,
// and every change is announced.
#include <gtest/gtest.h>

#include "ManagerWorld.h"
#include "framework/core/BASE_MSG.h"
#include "game/state/mgrFoodStoreBuilding.h"

using colony::test::ManagerWorld;

namespace {

struct mgrFoodStoreBuildingTest : ManagerWorld {
    using Store = mgrFoodStoreBuilding;
    void SetUp() override {
        ManagerWorld::SetUp();
        start([](engine::GameObject* o) { o->addComponent<mgrFoodStoreBuilding>(); });
        // The events counted in the tests are those of this message.
        watch({BASE_MSG::MSG_FOOD_STORE_MEAT_CHANGED});
    }
};

TEST_F(mgrFoodStoreBuildingTest, MeatInAndOutIsSavedAndAnnounced) {
    Store::addMeatCount(3);
    Store::addMeatCount(-1);
    EXPECT_EQ(Store::getMeatCount(), 2);
    // The history is a net figure: 3 in and 1 out give 2, not 3.
    EXPECT_EQ(Store::getDropedMeatCount(), 2);
    restartAll(1);
    EXPECT_EQ(Store::getMeatCount(), 2);
    EXPECT_EQ(Store::getDropedMeatCount(), 2);
    frames(1);
    // One event for each of the two calls, counted after the restart.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(mgrFoodStoreBuildingTest, TakingFromAnEmptyStoreLeavesZeroAndStillAnnounces) {
    Store::addMeatCount(-1);
    EXPECT_EQ(Store::getMeatCount(), 0);
    EXPECT_EQ(Store::getDropedMeatCount(), 0);
    Store::addMeatCount(INT32_MAX);
    Store::addMeatCount(5);  // saturates
    EXPECT_EQ(Store::getMeatCount(), INT32_MAX);
    frames(1);
    // Three calls, three events, although two left the amount as it was: taking from 0 and adding
    // at INT32_MAX. Listeners cannot take an event as proof of a different amount.
    EXPECT_EQ(events.size(), 3u);
}

}  // namespace
