// Helper ants: the base (placement, speed, settling, facing, bar and marker, badge, the
// dead cycle), the dig ant's work, the fight ant's contacts, fights, dissection and meat,
// and the recruit spot.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/world/HelperAntsWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/state/constants/ASSISTANT_STEP.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/AssistantRecruitScripts.h"
#include "game/world/actors/baseDigAntAssistantScript.h"
#include "game/world/actors/baseEnemyScript.h"
#include "game/world/actors/baseFightAntAssistantScript.h"
#include "game/world/places/EnemyDeadFoodHolderScript.h"
#include "game/world/places/carryUnlockAreaScript.h"
#include "game/world/places/moneyUnlockAreaScript.h"
#include "game/world/places/progressHorObjectScript.h"
#include "platform/engine/Collider.h"
#include "platform/engine/NavSurface.h"

using colony::test::HelperAntsWorld;
using engine::Vector3;
using S = ASSISTANT_STEP;

namespace {
// Reads the monotonic clock that the tests compare with the ants' own stamps, such as
// nextIdleCheckStopTime and dissectionForceToCarryTime, so these checks do not depend on the wall
// clock.
int64_t monoMs() { return Tools::monotonicMillisecond(); }

// Builds one actor at a chosen place per helper. The default places matter: the dig ant starts at
// z = -3, on the home side, and the fight ant at z = 0.5, because a fight ant ignores contacts
// below z = 0. Tests either let frames run or call the trigger methods by hand, and then read the
// step and flags of the ant.
struct HelperAntTest : HelperAntsWorld {
    baseDigAntAssistantScript* digAnt(Vector3 at = {0, 0, -3}) {
        return makeAnt<baseDigAntAssistantScript>("baseDigAntAssistantScript", 2201, at);
    }
    baseFightAntAssistantScript* fightAnt(Vector3 at = {0, 0, 0.5f}, int32_t roleId = 2401) {
        return makeAnt<baseFightAntAssistantScript>("baseFightAntAssistantScript", roleId, at);
    }
    // Makes an enemy with 25 health, the figure the fight test counts down from. The trigger
    // collider is what collider() later passes to a fight ant, and the role id is set before the
    // first frame runs.
    baseEnemyScript* enemy(Vector3 at) {
        auto* obj = engine::GameObject::create("enemy", stageObject);
        obj->transform().setPosition(at);
        obj->addComponent<engine::SphereCollider>()->isTrigger = true;
        auto* e = obj->addComponent<baseEnemyScript>();
        e->setRoleId(3001);
        frames(1);
        return e;
    }
    // Dereferences the lookup without a check, so the component's object must carry a collider.
    engine::Collider& collider(engine::Component* c) { return *c->gameObject()->getComponent<engine::Collider>(); }
};
}  // namespace

// ---- the base ----

TEST_F(HelperAntTest, PlacementRunsOnceAndEachDrawGivesItsOwnSpeedWithin30Percent) {
    auto* a = digAnt({1, 0, -3});
    EXPECT_EQ(a->assistantStep, S::IDLE);
    EXPECT_TRUE(a->bPrepareWork);
    EXPECT_EQ(a->agent->seatedAt(), Vector3(1, 0, -3));
    // The first placement has already set bPrepareWork, so this second call must leave the ant
    // where it stands instead of moving it to (4, 0, -4).
    a->prepareWork({4, 0, -4});
    EXPECT_EQ(a->transform().position(), Vector3(1, 0, -3));

    // Speed 2 x ratio 1, research none: 1.4 to 2.6, drawn anew at every call.
    std::set<float> seen;
    // Forty draws are enough to show a spread: a speed drawn once and reused would leave a single
    // value in the set, while more than ten are required below.
    for (int i = 0; i < 40; ++i) {
        a->adaptAgentSpeed();
        EXPECT_GE(a->agent->speed, 2 * 0.7f - 1e-4f);
        EXPECT_LE(a->agent->speed, 2 * 1.3f + 1e-4f);
        seen.insert(a->agent->speed);
    }
    EXPECT_GT(seen.size(), 10u);
    // The speed-up's factor is the one in force at the call.
    mgrGame::currSaveInfo.gameSpeedUpCompletedTime = Tools::nowSecond() + 100;
    a->adaptAgentSpeed();
    EXPECT_GE(a->agent->speed, 3 * 0.7f - 1e-4f);
    EXPECT_LE(a->agent->speed, 3 * 1.3f + 1e-4f);
}

TEST_F(HelperAntTest, WithoutALevelRowTheAgentKeepsItsSpeedLoggedOnce) {
    // Role 2999 has no level row, so there is no speed to draw from and the agent stays at 1. The
    // speed is asked for at placement, by the direct call and after the research message, yet the
    // log line appears once.
    auto* a = makeAnt<baseDigAntAssistantScript>("baseDigAntAssistantScript", 2999, {0, 0, -3});
    EXPECT_FLOAT_EQ(a->agent->speed, 1);
    a->adaptAgentSpeed();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED);
    frames(1);
    EXPECT_FLOAT_EQ(a->agent->speed, 1);
    EXPECT_EQ(log->count("has no level row"), 1);
}

TEST_F(HelperAntTest, AMoveRequestedLessThanASecondAgoIsNeverTakenAsFinished) {
    auto* area = makeArea(8001, false, {0, 0, -5});
    // Standing on the target means the agent has no way to go, so only the one-second rule can
    // delay the digging.
    auto* a = digAnt({0, 0, -5});  // already standing in the area
    frames(1);
    seconds(0.35f);
    ASSERT_EQ(a->assistantStep, S::TO_DIG_CARRY);
    EXPECT_EQ(a->currTargetScriptUnlcokArea.get(), area);
    // The agent stands still at once, yet for one second the ant waits.
    const int64_t started = a->nextIdleCheckStopTime - 1000;
    while (monoMs() <= started + 1000) {
        EXPECT_FALSE(a->bDiging) << monoMs() - started;
        frames(1);
    }
    // The half second of slack is for the ant's periodic check, which need not fall exactly on the
    // end of the wait.
    EXPECT_TRUE(until([&] { return a->bDiging; }, 0.5f));
    // Digging also enters the ant in the area's own table under its unique id, so both sides agree
    // on who is at work.
    EXPECT_EQ(area->digAssistantDataDict.count(a->currUniqueId), 1u);
}

TEST_F(HelperAntTest, TheBarMarkerAndBadgeArePlacedEachFrame) {
    auto* a = makeAnt<baseDigAntAssistantScript>("baseDigAntAssistantScript", 2201, {1, 0, -3}, true);
    // The yaw of 40 degrees is there to show that the bar and marker offsets are taken in world
    // space. From the ant at (1, 0, -3) the bar sits at +0.7 in y and +0.5 in z, and the marker at
    // +0.9 and +0.5, with no sideways shift from the turn.
    a->transform().setEulerAngles({0, 40, 0});
    a->addHp(-1);
    a->changeNoHpTipStatus(true);
    frames(1);
    auto& bar = a->scriptHpProgress->transform();
    EXPECT_LT(Vector3::distance(bar.position(), Vector3(1, 0.7f, -2.5f)), 1e-4f);
    // A pitch of 90 degrees lays the bar flat, whatever the yaw of the ant.
    EXPECT_NEAR(bar.eulerAngles().x, 90, 1e-2f);
    auto& tip = a->scriptNoHpTip->transform();
    EXPECT_LT(Vector3::distance(tip.position(), Vector3(1, 0.9f, -2.5f)), 1e-4f);
    EXPECT_NEAR(tip.eulerAngles().y, 0, 0.05f);  // the ant's yaw undone

    int called = 0;
    a->showSuperAntTip([&] { ++called; });
    EXPECT_TRUE(a->superAntTipObj->activeSelf());
    // The badge is at full size after one second. By 2.3 s it has hidden itself and run the
    // callback exactly once.
    seconds(1.0f);
    EXPECT_NEAR(a->superAntTipObj->transform().localScale().x, 1, 1e-3f);
    seconds(1.3f);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(a->superAntTipObj->activeSelf());

    // This ant is made without the last argument of makeAnt, so it shows no badge and drops the
    // callback: the count stays at 1 even after the time a badge would take.
    auto* plain = digAnt();
    plain->showSuperAntTip([&] { ++called; });
    seconds(2.5f);
    EXPECT_EQ(called, 1);
}

TEST_F(HelperAntTest, AWalkingAntTurnsTowardItsMotion) {
    auto* a = digAnt({0, 0, -3});
    const auto start = a->transform().rotation();
    ASSERT_TRUE(a->gotoTarget({3, 0, -3}));
    frames(30);
    const float yaw = a->transform().eulerAngles().y;
    EXPECT_NE(a->transform().rotation(), start);
    // The lower bound proves that the turn has begun and the upper one that it does not swing past
    // the heading, with half a degree for rounding.
    EXPECT_GT(yaw, 30);  // heading +x is yaw 90, reached gradually
    EXPECT_LT(yaw, 90.5f);
}

// ---- the dead cycle ----

TEST_F(HelperAntTest, ADeadDigAntHeldAboveZMinus1ReissuesItsWalkHomeAndNeverWaitsThere) {
    // A wall across the colony at z = -0.6 with no gap: home (no hole: the colony's home
    // point, z = -1.13) cannot be reached; the nearest reachable cell is at z = -0.375.
    auto* map = engine::instantiate(engine::Json::parse(R"({"name": "map", "components": [{"type": "NavSurface",
        "origin": [-4, 0, -6], "cellSize": 0.25, "sizeX": 32, "sizeZ": 32,
        "blocked": [{"center": [0, 0, -0.6], "size": [8, 1, 0.3]}]}]})"), stageObject);
    // The cells are 0.25 wide from z = -6, so their centres lie at -0.375, -0.625 and so on. The
    // wall spans z = -0.75 to -0.45 and covers the centre at -0.625 across the full width, which
    // leaves -0.375 as the last row the ant can reach from above.
    ASSERT_TRUE(map->getComponent<engine::NavSurface>()->isBuilt());
    auto* a = digAnt({0, 0, 0.5f});
    // Replaces the randomly drawn speed, so that the length of the walk does not vary between
    // runs.
    a->agent->speed = 4;
    a->addHp(-10000);
    seconds(0.35f);
    ASSERT_EQ(a->assistantStep, S::TO_BORN);
    EXPECT_TRUE(a->bMovingToBorn);
    // Each new walk request moves this stamp, so a change in it counts as one reissue.
    int64_t last = a->nextIdleCheckStopTime;
    int reissued = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        frames(1);
        // Waiting for food requires a place below z = -1. The ant is stopped at -0.375, so
        // standing still there must not count as being home.
        EXPECT_NE(a->assistantStep, S::WAITING_FOOD);
        if (a->nextIdleCheckStopTime != last) {
            ++reissued;
            last = a->nextIdleCheckStopTime;
        }
    }
    EXPECT_NEAR(a->transform().position().z, -0.375f, 1e-3f);
    // Six seconds are simulated and a request is left alone for at least one second, so more than
    // six reissues would mean the wait was skipped. Fewer than three would mean the ant had given
    // up.
    EXPECT_GE(reissued, 3);
    EXPECT_LE(reissued, 6);
}

TEST_F(HelperAntTest, ADeadDigAntGoesHomeWaitsAndLeavesWaitingOnlyOnceSettled) {
    auto* a = digAnt({0, 0, 0.5f});
    a->agent->speed = 4;
    a->addHp(-10000);
    // The marker comes on within the addHp call that kills the ant, before any frame has run.
    EXPECT_TRUE(a->scriptNoHpTip->gameObject()->activeSelf());
    ASSERT_TRUE(until([&] { return a->assistantStep == S::WAITING_FOOD; }, 5));
    EXPECT_LT(a->transform().position().z, -1);
    EXPECT_FALSE(a->bMovingToBorn);
    // Being still and past the one-second wait is not enough to leave this step: without food the
    // dead ant stays in it.
    seconds(2);
    EXPECT_EQ(a->assistantStep, S::WAITING_FOOD);

    // Fed while walked by hand: back to IDLE only once it stands still and 1 s passed.
    a->fullHp();
    EXPECT_EQ(a->progressDigHungry, 100);
    // The walk is requested after feeding, so a healthy ant is on the move while still in
    // WAITING_FOOD. The request also restarts the one-second wait, which is why IDLE may not come
    // within 1000 ms.
    a->gotoTarget({1, 0, -1.5f});
    const int64_t moveStarted = monoMs();
    ASSERT_TRUE(until([&] { return a->assistantStep == S::IDLE; }, 3));
    EXPECT_GT(monoMs() - moveStarted, 1000);
    EXPECT_FALSE(a->agent->hasPath());
}

// ---- the dig ant ----

TEST_F(HelperAntTest, ADigAntCarriesBlocksToTheCanAndReturnsToTheAreaWhileItHasBlocks) {
    auto* area = makeArea(8001, false, {0, 0, -5});
    auto* can = makeTrashCan({-2, 0, -3});
    auto* a = digAnt({0, 0, -3});
    a->agent->speed = 4;
    // Two blocks a trip (carry limit 2), three blocks in the room.
    ASSERT_TRUE(until([&] { return a->assistantStep == S::TO_DIG_DROP; }, 6));
    EXPECT_EQ(a->getCarryingFoodCount(7001), 2);
    EXPECT_EQ(a->currTargetScriptUnlcokArea.get(), area);  // released with blocks left: kept
    // The dropping is left to the ant's walk into the can; the test makes no trigger call here.
    ASSERT_TRUE(until([&] { return !a->isCarrying(); }, 6));
    // Two blocks at 10 hunger each: 100 - 20 = 80. The cost is taken per block and not per trip.
    EXPECT_EQ(a->progressDigHungry, 80);
    EXPECT_LT(Vector3::distance(a->transform().position(), can->transform().position()), 0.5f);
    ASSERT_TRUE(until([&] { return a->assistantStep == S::TO_DIG_CARRY; }, 3));
    EXPECT_EQ(a->currTargetScriptUnlcokArea.get(), area);
    // The last block: the room is paid, the area is done and the ant forgets it.
    ASSERT_TRUE(until([&] { return a->getCarryingFoodCount(7001) == 1 && !a->bDiging; }, 6));
    EXPECT_FALSE(a->currTargetScriptUnlcokArea);
    EXPECT_EQ(a->assistantStep, S::TO_DIG_DROP);
}

TEST_F(HelperAntTest, AReleaseFromAFinishedAreaPicksTheNextUsableOneInListOrder) {
    mgrBuilding::markUnlockedBuildingId(8001);
    // This area is made first and so comes first in the list, but it is not usable yet. The ant
    // must pass over it and take 8002 instead of stopping at the first entry.
    auto* locked = makeArea(8010, false, {3, 0, -5});  // waits for 8002
    auto* next = makeArea(8002, false, {-3, 0, -5});
    auto* a = digAnt();
    seconds(0.35f);
    EXPECT_EQ(a->currTargetScriptUnlcokArea.get(), next);
    EXPECT_NE(a->currTargetScriptUnlcokArea.get(), locked);
    // Released by a finished area with nothing carried: the next usable area in list order.
    mgrBuilding::markUnlockedBuildingId(8002);
    a->completeCurrentAreaDig(false);
    EXPECT_EQ(a->currTargetScriptUnlcokArea.get(), locked);  // 8010 is diggable now
    EXPECT_EQ(a->assistantStep, S::TO_DIG_CARRY);
    // None usable: home.
    mgrBuilding::markUnlockedBuildingId(8010);
    a->completeCurrentAreaDig(false);
    EXPECT_FALSE(a->currTargetScriptUnlcokArea);
    EXPECT_EQ(a->assistantStep, S::TO_BORN);
}

TEST_F(HelperAntTest, HungerCostsTenPerDropAndTheDropAtTenKills) {
    struct Case {
        int32_t hunger;
        bool dies;
    } cases[] = {{100, false}, {20, false}, {10, true}, {0, true}};
    // Hunger after one drop is max(hunger - 10, 0), and zero kills. So 20 goes to 10 and the ant
    // lives, 10 goes to 0 and it dies, and 0 stays at 0 and it dies too.
    for (const auto& c : cases) {
        auto* a = digAnt();
        a->progressDigHungry = c.hunger;
        a->tryDoHitCarryObject(food(7001));
        ASSERT_TRUE(a->tryDiscardCarryObject(nullptr, 7001));
        EXPECT_EQ(a->progressDigHungry, std::max(c.hunger - 10, 0)) << c.hunger;
        EXPECT_EQ(a->currHp() <= 0, c.dies) << c.hunger;
        // Nothing to drop: no cost.
        EXPECT_FALSE(a->tryDiscardCarryObject(nullptr, 7001));
        EXPECT_EQ(a->progressDigHungry, std::max(c.hunger - 10, 0));
        // Removes the ant so that the next case starts without it, whether it lived or died.
        engine::destroy(a->gameObject());
    }
}

TEST_F(HelperAntTest, WithoutDigAreasADigAntStaysIdleAtHome) {
    auto* a = digAnt();
    seconds(2);
    EXPECT_EQ(a->assistantStep, S::IDLE);
    // With no area in the stage the list is null and not merely empty, so a caller has to check it
    // before use.
    EXPECT_EQ(a->getUnlockArr(), nullptr);
    // The list is gathered once: an area added later is seen only because the list was empty.
    auto* area = makeArea(8001, false, {0, 0, -5});
    seconds(0.35f);
    EXPECT_EQ(a->currTargetScriptUnlcokArea.get(), area);
    // The list already holds 8001 and is not gathered again, so this later area does not appear in
    // it.
    makeArea(8002, false, {2, 0, -5});
    EXPECT_EQ(a->getUnlockArr()->size(), 1u);
}

// ---- the fight ant ----

TEST_F(HelperAntTest, AFightAntFightsOnlyEnemiesTouchedWhileFreeFirstOneFirst) {
    auto* a = fightAnt();
    a->agent->speed = 0;  // stays where it is: it would walk to the other enemy once free
    // Both enemies stand 3 units from the ant, out of touch on either side, so the direct trigger
    // calls are the only contacts.
    auto* e1 = enemy({3, 0, 0.5f});
    auto* e2 = enemy({-3, 0, 0.5f});
    a->onTriggerEnter(collider(e1));
    EXPECT_TRUE(a->bFighting);
    EXPECT_FALSE(a->currFightTimerUid.empty());
    a->onTriggerEnter(collider(e2));  // ignored while fighting
    ASSERT_EQ(a->attackTargetRoleList.size(), 1u);
    // Fight speed 2: 500 ms; the first hit at the loop's next tick.
    frames(2);
    // Each hit takes 10: 25 to 15 at once, 15 to 5 after one 500 ms period, then 5 to below zero
    // after the next.
    EXPECT_FLOAT_EQ(e1->currHp(), 15);
    EXPECT_FLOAT_EQ(e2->currHp(), 25);
    seconds(0.55f);
    EXPECT_FLOAT_EQ(e1->currHp(), 5);
    seconds(0.5f);
    EXPECT_LE(e1->currHp(), 0);
    // The killing hit itself takes the target off the list and ends the fight; no exit call is
    // needed.
    EXPECT_TRUE(a->attackTargetRoleList.empty());
    EXPECT_FALSE(a->bFighting);
    EXPECT_FALSE(a->currFightTimerUid.empty());  // keeps ticking, harmlessly
    seconds(1);
    // The contact with the second enemy was dropped and not stored, so being free again does not
    // start a fight with it. It takes a new enter call.
    EXPECT_FLOAT_EQ(e2->currHp(), 25);
    // Leaving the last enemy stops the timer.
    a->onTriggerEnter(collider(e2));
    a->onTriggerExit(collider(e2));
    EXPECT_TRUE(a->currFightTimerUid.empty());
    EXPECT_FALSE(a->bFighting);
}

TEST_F(HelperAntTest, ContactsAreIgnoredBelowZ0AndAFightSpeedOfZeroStartsNoTimer) {
    // The interval is 1000 ms divided by the fight speed, as 2 gives 500 ms, so a speed of 0 has
    // no interval to run a timer with.
    withFightSpeed(0);
    auto* below = fightAnt({0, 0, -2});
    auto* e = enemy({0, 0, -2});
    below->onTriggerEnter(collider(e));
    EXPECT_TRUE(below->attackTargetRoleList.empty());

    auto* slow = fightAnt({0, 0, 1});
    slow->onTriggerEnter(collider(e));
    // The contact itself still counts: the ant is marked as fighting and holds its target, but
    // without a timer no hits follow.
    EXPECT_TRUE(slow->bFighting);
    EXPECT_TRUE(slow->currFightTimerUid.empty());
    // A second attempt must neither start a timer nor add another log line.
    slow->startFightTimer();
    EXPECT_EQ(log->count("no fight timer"), 1);
}

TEST_F(HelperAntTest, WithNothingOutsideAFightAntGoesIdleOnceStillAndSearchesEachTick) {
    auto* a = fightAnt({0, 0, -3});
    a->switchAssistantStatus(S::TO_BORN);
    // Leaves room for the one-second wait after the walk request and for the next periodic check.
    seconds(1.6f);
    EXPECT_EQ(a->assistantStep, S::IDLE);
    // The idle ant is told nothing about this enemy. It has to find it in its own periodic search
    // and then walk to its exact position.
    auto* e = enemy({2, 0, 1});
    seconds(1.6f);
    EXPECT_EQ(a->assistantStep, S::TO_OUT);
    EXPECT_EQ(a->agent->destination(), e->transform().position());
}

TEST_F(HelperAntTest, ADissectionWhoseHolderIsGoneEndsTwoSecondsLaterInCarryMode) {
    auto* a = fightAnt({0, 0, 0.5f});
    auto* dead = enemy({-5, 0, 0.5f});
    auto* obj = engine::instantiate(engine::Json::parse(R"({"name": "holder", "position": [5, 0, 0.5],
        "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                       {"type": "EnemyDeadFoodHolderScript", "carryHolder": {"ref": "spot/pile"},
                        "dissectionProgress": {"ref": "ring"}}],
        "children": [{"name": "ring", "components": [{"type": "ProgressObjectScript"}]},
                     {"name": "spot", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5},
                        {"type": "enemyDeadFoodCarryAreaScript", "carryHolder": {"ref": "spot/pile"}}],
                      "children": [{"name": "pile"}]}]})"), stageObject);
    auto* holder = obj->getComponent<EnemyDeadFoodHolderScript>();
    // Links the holder to an enemy by hand, in place of a real kill. Enemy, ant and holder stand 5
    // units apart, so contact comes from the trigger call alone.
    holder->scriptDeadRole = engine::Ref<baseRoleScript>(dead);
    frames(1);
    a->switchAssistantStatus(S::TO_OUT);
    a->onTriggerEnter(collider(holder));
    ASSERT_TRUE(a->bDissection);
    EXPECT_EQ(a->dissectionEnemyDeadArea.get(), holder);
    // Takes the holder away in the middle of the dissection, so its normal end can no longer come
    // from there. The ant has to notice the empty reference and set itself a deadline.
    engine::destroy(obj);
    frames(1);
    ASSERT_TRUE(until([&] { return a->dissectionForceToCarryTime > 0; }, 1));
    const int64_t giveUp = a->dissectionForceToCarryTime;
    // The deadline lies 2000 ms after the ant noticed the loss. The tolerance covers the time that
    // passed before the test read it.
    EXPECT_NEAR(static_cast<double>(giveUp - monoMs()), 2000, 520);
    ASSERT_TRUE(until([&] { return !a->bDissection; }, 3));
    EXPECT_GT(monoMs(), giveUp);
    EXPECT_TRUE(a->bCarryFood);
    // Zero means that no deadline is pending, so a later dissection does not inherit this one.
    EXPECT_EQ(a->dissectionForceToCarryTime, 0);
}

TEST_F(HelperAntTest, MeatGoesHomeOnlyAfterTwoQuietSecondsAndDyingWithItEmptiesTheStack) {
    auto* a = fightAnt({0, 0, 0.5f});
    a->switchAssistantStatus(S::TO_OUT);
    a->tryDoHitCarryObject(food(7003));
    frames(1);
    seconds(1.6f);
    EXPECT_TRUE(a->bCarryFood);
    EXPECT_EQ(a->assistantStep, S::TO_OUT);  // 1.6 s since the pick-up
    a->tryDoHitCarryObject(food(7003));
    // By now 3.2 s have passed since the first piece but only 1.6 s since the second. The ant
    // still being out shows that the two seconds run from the latest pick-up.
    seconds(1.6f);
    EXPECT_EQ(a->assistantStep, S::TO_OUT);  // a new piece restarted the wait
    ASSERT_TRUE(until([&] { return a->assistantStep == S::TO_DROP_FIGHT; }, 1.5f));
    EXPECT_GT(monoMs() - a->lastCarryFoodTime, 2000);
    EXPECT_FALSE(a->bCarryFood);

    // Copies the references before the death, because the ant's own list is emptied by it. Each
    // piece may then be destroyed or just switched off, and the check below accepts both.
    std::vector<engine::Ref<engine::GameObject>> meat = a->carryedGameObjestList;
    a->addHp(-10000);
    seconds(0.6f);
    EXPECT_FALSE(a->isCarrying());
    for (auto& m : meat) EXPECT_TRUE(!m || !m->activeSelf());
    EXPECT_EQ(a->assistantStep, S::TO_BORN);
}

TEST_F(HelperAntTest, AFightAntFacesItsWalkOnTheLaneOnly) {
    auto* a = fightAnt({0, 0, 0.5f});
    a->gotoTarget({-2, 0, 0.5f});
    frames(5);
    // Walking toward -x is yaw 270. On the lane the root object is rolled to 270 as well, and
    // below z = 0 that roll must go back to 0.
    EXPECT_NEAR(a->transform().localEulerAngles().y, 270, 0.1f);
    EXPECT_NEAR(a->rootObject->transform().localEulerAngles().z, 270, 0.1f);
    a->gotoTarget({0, 0, -2});
    // Waits until the ant is clearly past the border at z = 0, then gives it one frame to apply
    // the new pose.
    ASSERT_TRUE(until([&] { return a->transform().position().z < -0.1f; }, 3));
    frames(1);
    EXPECT_NEAR(a->rootObject->transform().localEulerAngles().z, 0, 1e-3f);
}

// ---- the recruit spot ----

TEST_F(HelperAntTest, TheRecruitSpotNeverActsOnTheMainAnt) {
    makePlayer();
    watch({BASE_MSG::MSG_PAUSE_STAGE});
    mgrBuilding::markUnlockedBuildingId(8002);
    auto* pay = engine::instantiate(engine::Json::parse(R"({"name": "pay",
        "components": [{"type": "moneyUnlockAreaScript", "buildingId": 8002}],
        "children": [{"name": "spot", "components": [{"type": "AssistantRecruitScript"}],
                      "children": [{"name": "waitHolder", "position": [1, 0, 2]},
                                   {"name": "trigger", "components": [{"type": "AssistantRecruitTriggerAreaScript"}]}]}]})"),
                                    stageObject);
    frames(1);
    auto* spot = pay->findInDescendants("spot")->getComponent<AssistantRecruitScript>();
    auto* trig = pay->findInDescendants("trigger")->getComponent<AssistantRecruitTriggerAreaScript>();
    EXPECT_EQ(spot->getIdleHolderPos(), Vector3(1, 0, 2));
    spot->addServiceBuildingTypeList(24);
    spot->addServiceBuildingTypeList(25);
    // Each added type becomes the current one, while the list keeps all of them in the order they
    // were added.
    EXPECT_EQ(spot->serviceBuildingType, 25);
    EXPECT_EQ(spot->getServiceBuildingTypeList(), (std::vector<int32_t>{24, 25}));

    trig->onTriggerEnter(colliderOf(player));
    // The player's contact is turned away at entry, so bHiting stays false and the frames that
    // follow have nothing to handle.
    EXPECT_FALSE(trig->bHiting);
    frames(30);
    EXPECT_FALSE(trig->bHandled);
    // Were it hit, it would pause the stage once per hit.
    trig->bHiting = true;
    trig->lastHandleHitTime = 0;
    frames(3);
    EXPECT_TRUE(trig->bHandled);
    // Three frames ran with the hit still on, but bHandled blocks a second pause until the exit
    // clears it.
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_PAUSE_STAGE).size(), 1u);
    trig->onTriggerExit(colliderOf(player));
    EXPECT_FALSE(trig->bHiting);
    EXPECT_FALSE(trig->bHandled);
    // Leaving also stamps the time. The 20 ms allow for the gap between the two clock reads.
    EXPECT_NEAR(static_cast<double>(trig->lastHandleHitTime), static_cast<double>(monoMs()), 20);
}
