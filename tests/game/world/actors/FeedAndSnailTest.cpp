// The feed ant's claims, loads and trips, and the snail's trips from the food store to the
// queen's drop spot.
#include <gtest/gtest.h>

#include "game/world/HelperAntsWorld.h"
#include "framework/core/Tools.h"
#include "game/state/constants/ASSISTANT_STEP.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/world/actors/baseDigAntAssistantScript.h"
#include "game/world/actors/baseFeedAntAssistantScript.h"
#include "game/world/actors/baseSnailAssistantScript.h"
#include "game/world/places/baseCarryAreaScript.h"
#include "game/world/places/baseDropAreaScript.h"
#include "game/world/places/eggDropHoleScript.h"

using colony::test::HelperAntsWorld;
using engine::Vector3;
using S = ASSISTANT_STEP;

namespace {
// The builders hang everything under stageObject and position it through arguments, so a test
// decides which hole or spot an ant meets. The hole and store builders run one frame before they
// hand back their component; a test can use the result straight away.
struct FeedAndSnailTest : HelperAntsWorld {
    baseFeedAntAssistantScript* feedAnt(Vector3 at = {0, 0, -3}) {
        return makeAnt<baseFeedAntAssistantScript>("baseFeedAntAssistantScript", 2101, at);
    }
    // An egg hole whose own (dead) dig ant is registered in it: it waits for meat.
    eggDropHoleScript* waitingHole(Vector3 at) {
        auto* obj = engine::GameObject::create("hole", stageObject);
        obj->transform().setPosition(at);
        auto* hole = obj->addComponent<eggDropHoleScript>();
        frames(1);
        // The loss of 10000 hp leaves the dig ant dead before it is registered. The hole must have
        // a dead assistant of its own, otherwise a feed ant would have no reason to claim it.
        auto* ant = makeAnt<baseDigAntAssistantScript>("baseDigAntAssistantScript", 2201, at);
        ant->addHp(-10000);
        hole->scriptAssistant = engine::Ref<baseAssistantPlayerScript>(ant);
        return hole;
    }
    // The food store room with its meat carry spot (and a drop spot) at `at`.
    baseFoodStoreMeatCarryScript* foodStore(Vector3 at) {
        auto t = engine::Json::parse(R"({"name": "store", "components": [{"type": "baseFoodStoreBuildingScript",
            "initBuildingId": 2201}],
          "children": [{"name": "carry", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.6, 1, 0.6]},
                         {"type": "baseFoodStoreMeatCarryScript", "carryHolder": {"ref": "carry/holder"}}],
                        "children": [{"name": "holder"}]}]})");
        // The position goes into the parsed template before instantiation, so the room and its
        // trigger box are at `at` from their first frame instead of being moved there later.
        t["position"] = {at.x, at.y, at.z};
        auto* obj = engine::instantiate(t, stageObject);
        frames(1);
        return obj->getComponentInChildren<baseFoodStoreMeatCarryScript>();
    }
};
}  // namespace

TEST_F(FeedAndSnailTest, WithOneMeatNothingIsClaimedWithTwoTheFirstUnclaimedWaitingHole) {
    // The claimed hole is created first, so the ant has to pass over it to reach free1. A search
    // that ignored claims would show up as a wrong target.
    auto* taken = waitingHole({-2, 0, -4});
    auto* free1 = waitingHole({0, 0, -4});
    auto* free2 = waitingHole({2, 0, -4});
    auto* other = engine::GameObject::create("other", stageObject)->addComponent<baseAssistantPlayerScript>();
    taken->claimByFeedAnt(other);
    foodStore({0, 0, -8});
    auto* a = feedAnt();
    mgrFoodStoreBuilding::addMeatCount(1);
    // Longer than the 1.1 s that is enough for a claim further down, so the idle ant has had its
    // chance to search and was held back by the single unit of meat.
    seconds(1.2f);
    EXPECT_EQ(a->assistantStep, S::IDLE);
    EXPECT_FALSE(a->targetDropScript);
    EXPECT_EQ(free1->feedClaimUniqueId(), 0);

    // This brings the store to two units, the smallest amount at which a trip starts.
    mgrFoodStoreBuilding::addMeatCount(1);
    seconds(1.1f);
    EXPECT_EQ(a->targetDropScript.get(), free1);
    EXPECT_EQ(free1->feedClaimUniqueId(), a->currUniqueId);
    EXPECT_EQ(free2->feedClaimUniqueId(), 0);
    EXPECT_EQ(taken->feedClaimUniqueId(), other->currUniqueId);
    EXPECT_EQ(a->assistantStep, S::TO_STORE_CARRY_MEAT);

    // A second feed ant takes the next unclaimed one.
    auto* b = feedAnt();
    seconds(1.1f);
    EXPECT_EQ(b->targetDropScript.get(), free2);

    // Destroyed: its claim is released, no hole stays claimed by nobody.
    engine::destroy(b->gameObject());
    // The claim is kept in the hole, not in the ant, so it would outlive the ant if teardown did
    // not clear it. An id of 0 means unclaimed.
    frames(2);
    EXPECT_EQ(free2->feedClaimUniqueId(), 0);
    // Going home releases too.
    a->gotoBorn();
    // Checked without running a frame: gotoBorn itself must drop the claim on both sides, the id
    // in the hole and the target in the ant.
    EXPECT_EQ(free1->feedClaimUniqueId(), 0);
    EXPECT_FALSE(a->targetDropScript);
}

TEST_F(FeedAndSnailTest, AFeedAntReachingAWaitingHoleWithoutMeatGoesHome) {
    auto* hole = waitingHole({2, 0, -4});
    auto* a = feedAnt({0, 0, -4});
    // The meat count belongs to the manager and not to a store object, so the ant can claim a hole
    // although no store room stands in this world.
    mgrFoodStoreBuilding::addMeatCount(5);
    seconds(1.1f);
    ASSERT_EQ(a->targetDropScript.get(), hole);
    // No food store: no carry trip; walked to the hole by hand with nothing on its back.
    a->switchAssistantStatus(S::TO_FEED);
    a->gotoFeedAnt(hole);
    ASSERT_TRUE(until([&] { return a->assistantStep == S::TO_BORN; }, 5));
    // The ant is still at the hole when its step changes, which shows that it arrived first and
    // did not turn back on the way.
    EXPECT_LT(Vector3::distance(a->transform().position(), hole->transform().position()), 0.05f);
    EXPECT_EQ(hole->feedClaimUniqueId(), 0);
}

TEST_F(FeedAndSnailTest, AFeedAntLoadsAtTheStoreUntilFullThenWalksToTheHole) {
    auto* hole = waitingHole({2, 0, -4});
    auto* spot = foodStore({-2, 0, -4});
    auto* a = feedAnt({0, 0, -4});
    a->agent->speed = 4;
    mgrFoodStoreBuilding::addMeatCount(10);
    ASSERT_TRUE(until([&] { return a->assistantStep == S::TO_FEED; }, 8));
    EXPECT_EQ(a->getCarryingFoodCount(7003), 3);  // a full stack (carry 3)
    // Loading draws on the shared count: 10 - 3 = 7.
    EXPECT_EQ(mgrFoodStoreBuilding::getMeatCount(), 7);
    // The spot's box is 0.6 wide, so this bound means the ant is still at the store when it
    // switches to TO_FEED. The next line then shows that the new destination was set together with
    // that switch.
    EXPECT_LT(Vector3::distance(a->transform().position(), spot->transform().position()), 0.6f);
    EXPECT_EQ(a->agent->destination(), hole->transform().position());
}

TEST_F(FeedAndSnailTest, TheSnailLeavesTheStoreOnlyFullOrWhenFewerThanTwoRemain) {
    auto* spot = foodStore({-2, 0, -4});
    auto* queen = engine::instantiate(engine::Json::parse(R"({"name": "queenDrop", "position": [2, 0, -4],
        "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.6, 1, 0.6]},
                       {"type": "baseQueneDeliveryMeatDropScript", "dropFoodHolderObject": {"ref": "holder"}}],
        "children": [{"name": "holder"}]})"), stageObject);
    auto* snail = makeAnt<baseSnailAssistantScript>("baseSnailAssistantScript", 2311, {0, 0, -4});
    snail->agent->speed = 4;
    EXPECT_TRUE(snail->findFoodStoreTimer);
    // The snail needs both ends of its route, the carry spot and the queen's drop, before it can
    // work. Once they are found the timer handle has to be empty.
    seconds(3.2f);  // the search timer found both spots and ended
    ASSERT_EQ(snail->scriptFoodStoreCarry.get(), spot);
    EXPECT_EQ(snail->scriptQueneDrop.get(), queen->getComponent<baseQueneDeliveryMeatDropScript>());
    EXPECT_FALSE(snail->findFoodStoreTimer);

    // With 10 the snail can fill its stack of 3 and leave 7 behind. With 3 the store runs low
    // while it loads, so the check below accepts either a full stack or fewer than two units left.
    for (int32_t meat : {10, 3}) {
        snail->agent->warp({0, 0, -4});  // out of the carry spot, which serves whoever stands in it
        frames(2);
        snail->cleanCarryedFoodObject();
        // Adds the difference, so the store holds exactly `meat` whatever the last round left:
        // with 7 left, the second round adds 3 - 7 = -4. It comes after the warp, because a snail
        // still in the spot could go on loading and change the count.
        mgrFoodStoreBuilding::addMeatCount(meat - mgrFoodStoreBuilding::getMeatCount());
        snail->switchAssistantStatus(S::IDLE);
        ASSERT_TRUE(until([&] { return snail->assistantStep == S::TO_STORE_CARRY_MEAT; }, 1))
            << meat << " step " << snail->assistantStep << " carrying " << snail->isCarrying() << " store "
            << mgrFoodStoreBuilding::getMeatCount();
        // The wait above is needed first: this one looks for any other step, so it would succeed
        // at once while the snail was still IDLE.
        ASSERT_TRUE(until([&] { return snail->assistantStep != S::TO_STORE_CARRY_MEAT; }, 8)) << meat;
        EXPECT_EQ(snail->assistantStep, S::TO_FEED);
        EXPECT_TRUE(snail->isMaxCarryed() || mgrFoodStoreBuilding::getMeatCount() < 2) << meat;
        if (meat == 10) {
            EXPECT_EQ(snail->getCarryingFoodCount(7003), 3);
        }
    }
}

TEST_F(FeedAndSnailTest, ADeadFeedAntWaitsWhereverItStops) {
    // Home (the colony's home point, z = -1.13) lies behind a wall: the ant stops short.
    engine::instantiate(engine::Json::parse(R"({"name": "map", "components": [{"type": "NavSurface",
        "origin": [-4, 0, -6], "cellSize": 0.25, "sizeX": 32, "sizeZ": 32,
        "blocked": [{"center": [0, 0, -0.6], "size": [8, 1, 0.3]}]}]})"), stageObject);
    // The wall covers z from -0.75 to -0.45 and x from -4 to 4, the whole width of the grid, so
    // there is no way round it from z = 0.5 to home.
    auto* a = feedAnt({0, 0, 0.5f});
    a->agent->speed = 4;
    a->addHp(-10000);
    ASSERT_TRUE(until([&] { return a->assistantStep == S::WAITING_FOOD; }, 4));
    // Home is at z = -1.13, so a z of -1 or more proves that the ant began to wait without having
    // reached it.
    EXPECT_GE(a->transform().position().z, -1);
    EXPECT_FALSE(a->bMovingToBorn);
}
