// The stage guide chain (start on the map-ready event, the ordered completion tests, the
// counters, the arrow's hiding rules, the end of the chain) and the ground arrow trail.
#include <gtest/gtest.h>

#include <functional>

#include "game/world/ActorWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/world/places/GuideArrowScript.h"
#include "game/world/places/GuideFingerObjectScript.h"
#include "platform/engine/Template.h"
#include "platform/engine/WallClock.h"

using colony::test::ActorWorld;
using D = MavEventDispatcher;

namespace {
// Rows 200 to 202 form the main chain through nextId. No row leads to 203, so it can stay open
// after the chain has ended. 215 and the rows from 240 on are not main guides, and each has a
// single completion condition, so a test can hold or release it alone.
const char* kGuideRows = R"({"stage_guide_db": {
  "200": {"id": "200", "nextId": "201", "bMainGuide": true, "completeDropedFoodIdCount": [7001, 3], "arrowOffsetY": 1},
  "201": {"id": "201", "nextId": "202", "bMainGuide": true, "historyCompleteDropedFoodIdCount": [7001, 4],
          "guideUILastTime": 5, "startGuideMsg": "MSG_TEST_ROW_START"},
  "202": {"id": "202", "nextId": "", "bMainGuide": true, "killEnemyCount": 2, "completedGuideMsg": "MSG_TEST_ROW_DONE"},
  "203": {"id": "203", "bMainGuide": true},
  "215": {"id": "215", "nextId": "", "killEnemyCount": 1, "arrowOffsetY": 1},
  "240": {"id": "240", "nextId": "", "completeUnlockBuildingIdArr": [8002]},
  "241": {"id": "241", "nextId": "", "completeCarryingFoodIdCount": [7003, 2]},
  "242": {"id": "242", "nextId": "", "completeUIGuideId": 7},
  "243": {"id": "243", "nextId": "", "enoughCoinForUnlockBuildingId": 8002},
  "244": {"id": "244", "nextId": "", "ownAssistantCount": [2101, 1]},
  "245": {"id": "245", "nextId": "", "storeFoodCount": 3},
  "246": {"id": "246", "nextId": "", "queneNeedArrivedLevel": 1},
  "247": {"id": "247", "nextId": "", "ownItemCount": [1, 20]}
}})";

// Builds a stage with the ant, the guide and its markers. The tests drive the guide through
// messages and saved state, let its ticks pass, and compare the current row, the arrow and the
// order of the recorded messages.
struct StageGuideTest : ActorWorld {
    void SetUp() override {
        ActorWorld::SetUp();
        // The rows are loaded before the guide is created, so it sees this table from its first
        // frame.
        withTables(kGuideRows);
        watch({BASE_MSG::MSG_STAGE_GUIDE_START, BASE_MSG::MSG_STAGE_GUIDE_COMPLETE, BASE_MSG::MSG_ROAD_GUIDE_ARROW_START,
               BASE_MSG::MSG_ROAD_GUIDE_ARROW_STOP, "MSG_TEST_ROW_START", "MSG_TEST_ROW_DONE"});
        makePlayer(false);
        // The guide's rules depend on where the main ant is and what it carries, so the stage must
        // know the ant before the guide runs.
        stage->mainRoleScript = engine::Ref<playerScript>(player);
        // Markers belong to rows through stepId and stand at different places, so a wrong marker
        // shows in the arrow's position. There are none for 203 or the rows from 240 on. The
        // arrow's own height of 0.5 is added to each target height.
        auto* obj = engine::instantiate(engine::Json::parse(R"({"name": "guide",
            "components": [{"type": "GuideFingerObjectScript", "guideArrowObject": {"ref": "arrow"},
                            "guideStepContainerObject": {"ref": "steps"}, "lineArrowGuideObject": {"ref": "line"}}],
            "children": [
              {"name": "arrow", "position": [0, 0.5, 0], "children": [{"name": "a0", "children": [{"name": "sprite"}]}]},
              {"name": "steps", "active": false, "children": [
                {"name": "m200", "position": [0, 0, 5], "components": [{"type": "guideStepScript", "stepId": 200}]},
                {"name": "m201", "position": [2, 0, 5], "components": [{"type": "guideStepScript", "stepId": 201}]},
                {"name": "m202", "position": [4, 0, 5], "components": [{"type": "guideStepScript", "stepId": 202}]},
                {"name": "m215", "position": [9, 0, 9], "components": [{"type": "guideStepScript", "stepId": 215}]}]},
              {"name": "line", "active": false}]})"),
                                        stageObject);
        frames(1);
        guide = obj->getComponent<GuideFingerObjectScript>();
    }
    bool arrowShown() const { return guide->guideArrowObject->activeSelf(); }
    // Dispatches immediately, so the drop is counted before the call returns. The payload is left
    // open because senders may pass the food id as a number or as text.
    void drop(std::any payload) { D::DispatchEventImm(BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD, std::move(payload)); }
    GuideFingerObjectScript* guide = nullptr;
};
}  // namespace

// Two separate gates are checked: the map-ready message allows the row to start, and the first
// touch allows its arrow to be shown. A row can therefore be running while nothing is visible.
TEST_F(StageGuideTest, Row200StartsAtTheFirstTickAfterTheMapIsReadyAndHidesUntilTheFirstTouch) {
    mgrGame::bPlayerTouchStarted = false;
    // The markers are collected although their container is inactive.
    ASSERT_EQ(guide->guideScriptStepArr.size(), 4u);
    seconds(0.2f);
    EXPECT_FALSE(guide->bGuiding) << "nothing before the map is ready";
    D::DispatchEventImm(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    // The message only allows the start; the row begins on a later tick. One frame is too short
    // for that, and 0.04 s more is enough.
    frames(1);
    EXPECT_FALSE(guide->bGuiding);
    seconds(0.04f);
    ASSERT_TRUE(guide->bGuiding);
    EXPECT_EQ(mgrGame::getCurrStageGuidingId(), 200);
    // The order matters here: the ground arrows are told first, then the start of the row is
    // announced.
    EXPECT_EQ(eventIds(), (std::vector<std::string>{BASE_MSG::MSG_ROAD_GUIDE_ARROW_START, BASE_MSG::MSG_STAGE_GUIDE_START}));
    // Marker (0, 0, 5) + offset 1 + the arrow's own height 0.5.
    EXPECT_FLOAT_EQ(guide->guideArrowObject->transform().position().y, 1.5f);
    EXPECT_FLOAT_EQ(guide->guideArrowObject->transform().position().z, 5);
    // The row is running, but without a touch both the arrow and the line stay hidden.
    seconds(0.1f);
    EXPECT_FALSE(arrowShown());
    EXPECT_FALSE(guide->lineArrowGuideObject->activeSelf());
    seconds(0.6f);
    EXPECT_NEAR(guide->guideArrowObject->child(0)->child(0)->transform().localPosition().y, 0.3f, 0.05f) << "bobbing";
}

// Two counters run side by side: one for the current row, cleared when the row completes, and one
// for the whole history, which is kept. Row 200 reads the first and row 201 the second.
TEST_F(StageGuideTest, DropsCountInTheirRowAndInTheHistoryAndTheArrowTimesOut) {
    mgrGame::bPlayerTouchStarted = true;
    D::DispatchEventImm(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    seconds(0.05f);
    ASSERT_EQ(mgrGame::getCurrStageGuidingId(), 200);
    // The id may arrive as a 32-bit number, as decimal text or, further down, as a 64-bit number.
    // All three count toward the same food.
    drop(int32_t{7001});
    drop(std::string("7001"));
    drop(1.5f);  // neither a number nor decimal text: logged and ignored
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "food event without a food id"));
    seconds(0.05f);
    // Only two of the three drops so far were valid, one short of the 3 that row 200 needs.
    EXPECT_FALSE(mgrGame::isCompletedStageGuideId(200));
    drop(int64_t{7001});
    seconds(0.05f);
    EXPECT_TRUE(mgrGame::isCompletedStageGuideId(200));
    // The row's counter is empty again, so the next row starts from nothing, while the history
    // keeps its 3 drops.
    EXPECT_TRUE(guide->dropedFoodDict.empty());
    EXPECT_EQ(guide->historyDropedFoodDict["7001"], 3);
    seconds(0.05f);
    ASSERT_EQ(mgrGame::getCurrStageGuidingId(), 201);
    // A row's own start message carries the row id as text.
    ASSERT_EQ(eventsOf("MSG_TEST_ROW_START").size(), 1u);
    EXPECT_EQ(textOf(eventsOf("MSG_TEST_ROW_START")[0].payload), "201");
    EXPECT_TRUE(arrowShown());

    // The arrow's time limit follows the wall clock, not the frame time, so the clock is moved by
    // hand: 6 s is past the limit of 5. Only the arrow goes; the row keeps running.
    engine::WallClock::advanceSeconds(6);  // past guideUILastTime 5
    seconds(0.05f);
    EXPECT_FALSE(arrowShown());
    // The history goes from 3 to 4 and meets row 201. Counted from the start of this row alone, it
    // would be just 1.
    drop(int32_t{7001});  // history 4
    seconds(0.05f);
    EXPECT_TRUE(mgrGame::isCompletedStageGuideId(201));
}

// Starts in the last row of the chain, then follows its end tick by tick: completion, no current
// row, restart.
TEST_F(StageGuideTest, KillRowHidesAboveGroundThenTheChainEndsAndRestartsWhileMainGuidesAreLeft) {
    mgrGame::bPlayerTouchStarted = true;
    mgrGame::markCompletedStageGuideId(200);
    mgrGame::markCompletedStageGuideId(201);
    mgrGame::startStageGuide(202);
    // The sign of z decides here: at 0.5 the ant is above ground and the kill row hides its arrow;
    // at -1 it is below and the arrow appears.
    player->transform().setPosition({0, 0, 0.5f});
    D::DispatchEventImm(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    seconds(0.1f);
    ASSERT_EQ(mgrGame::getCurrStageGuidingId(), 202);
    EXPECT_FALSE(arrowShown()) << "the ant is on the ground above";
    player->transform().setPosition({0, 0, -1});
    seconds(0.05f);
    EXPECT_TRUE(arrowShown());
    D::DispatchEventImm(BASE_MSG::MSG_GEN_ENEMY_DEAD_FOOD);
    D::DispatchEventImm(BASE_MSG::MSG_GEN_ENEMY_DEAD_FOOD);
    // Clearing the list after the kills leaves only what the completion itself sends: the general
    // message first, then the row's own.
    events.clear();
    // A short wait of about one tick, so that completion, chain end and restart can each be seen
    // on their own.
    seconds(0.035f);
    EXPECT_TRUE(mgrGame::isCompletedStageGuideId(202));
    // The kill counter is reset on completion, so these two kills do not count toward a later kill
    // row.
    EXPECT_EQ(guide->killedEnemyCount, 0);
    EXPECT_EQ(eventIds(), (std::vector<std::string>{BASE_MSG::MSG_STAGE_GUIDE_COMPLETE, "MSG_TEST_ROW_DONE"}));

    // 202 has no next row: the chain ends, then starts again from 200 (203 is left).
    seconds(0.035f);
    EXPECT_EQ(mgrGame::getCurrStageGuidingId(), 0);
    frames(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_ROAD_GUIDE_ARROW_STOP).size(), 1u);
    seconds(0.035f);
    // The restart goes to 200 and, as that is done, on to its nextId. Row 201 runs although it is
    // marked completed too, so only the first row is skipped.
    EXPECT_EQ(mgrGame::getCurrStageGuidingId(), 201) << "200 is done: its next row runs";
    EXPECT_TRUE(guide->gameObject()->activeSelf());
}

// All four main rows are marked, 203 included. Row 215 and the rows from 240 on are still open,
// but they are not main guides and do not keep the guide alive.
TEST_F(StageGuideTest, AllMainGuidesDoneSwitchesTheGuideOff) {
    for (int id : {200, 201, 202, 203}) mgrGame::markCompletedStageGuideId(id);
    mgrGame::startStageGuide(0);
    D::DispatchEventImm(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    seconds(0.1f);
    EXPECT_TRUE(guide->bCompleteAllGuide);
    EXPECT_FALSE(guide->gameObject()->activeSelf());
    EXPECT_FALSE(arrowShown());
    // Switching off happens silently: neither a start nor a stop message goes out.
    EXPECT_TRUE(events.empty());
}

// An id without a row has no condition that could be met, so the guide stays on it for good.
// bGuiding is true all the same, so that flag does not prove that a row exists.
TEST_F(StageGuideTest, ARowWithoutATableRowNeverCompletes) {
    mgrGame::startStageGuide(999);
    D::DispatchEventImm(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    seconds(0.2f);
    EXPECT_TRUE(guide->bGuiding);
    EXPECT_FALSE(mgrGame::isCompletedStageGuideId(999));
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_STAGE_GUIDE_START).empty()) << "no marker, no arrow";
}

// The trail measures from the ant at the origin to the target: 1.5 units is too near and keeps it
// hidden, 3 units brings it out.
TEST_F(StageGuideTest, GroundArrowsShowFromTwoUnitsAndHideTheCopiesNearTheTarget) {
    player->transform().setPosition({0, 0, 0});
    auto* trail = engine::instantiate(engine::Json::parse(R"({"name": "trail",
        "components": [{"type": "GuideArrowScript", "arrowObject": {"ref": "arrow"}}],
        "children": [{"name": "arrow"}]})"),
                                      stageObject)
                      ->getComponent<GuideArrowScript>();
    auto* target = engine::GameObject::create("target", stageObject);
    frames(1);
    EXPECT_TRUE(trail->bHiding) << "no target";
    target->transform().setPosition({0, 0, 1.5f});
    // The start message carries a reference to the target object, so the trail follows it when it
    // is moved later without another message.
    D::DispatchEventImm(BASE_MSG::MSG_ROAD_GUIDE_ARROW_START, engine::Ref<engine::GameObject>(target));
    frames(2);
    EXPECT_TRUE(trail->bHiding);
    // Hiding is done by scaling the trail to 0.
    EXPECT_FLOAT_EQ(trail->transform().localScale().x, 0);

    target->transform().setPosition({0, 0, 3});
    frames(3);  // copies made, then laid out (the first layout still at scale 0)
    EXPECT_FALSE(trail->bHiding);
    ASSERT_EQ(trail->arrowObjectList.size(), 4u);
    std::vector<bool> shown;
    for (auto& c : trail->arrowObjectList) shown.push_back(c->activeSelf());
    // At 3 units there are four copies. The last one lies nearest the target and is switched off,
    // so the arrows do not run into it.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false}));

    D::DispatchEvent(BASE_MSG::MSG_ROAD_GUIDE_ARROW_STOP);
    // The stop message is sent through the plain dispatch, not the immediate one, so frames must
    // pass before its effect is checked.
    frames(2);
    EXPECT_TRUE(trail->bHiding);
}

// A kill row has a moving goal. Its marker stays at its own place until an enemy exists, then it
// is moved to the enemy and the arrow goes with it.
TEST_F(StageGuideTest, TheEnemyRowMovesItsMarkerAndArrowToTheFirstEnemy) {
    mgrGame::bPlayerTouchStarted = true;
    mgrGame::startStageGuide(215);
    // Below ground, because a kill row hides its arrow while the ant is above.
    player->transform().setPosition({0, 0, -1});
    D::DispatchEventImm(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    seconds(0.05f);
    engine::GameObject* marker = guide->guideStepContainerObject->childByName("m215");
    EXPECT_FLOAT_EQ(marker->transform().position().x, 9) << "no enemy: nothing moves";
    auto* enemyObj = engine::GameObject::create("enemy", stageObject);
    enemyObj->transform().setPosition({3, 0, -2});
    enemyObj->addComponent<baseRoleScript>()->setRoleId(5001);
    seconds(0.05f);
    EXPECT_FLOAT_EQ(marker->transform().position().x, 3);
    EXPECT_FLOAT_EQ(marker->transform().position().z, -2);
    const engine::Vector3 arrow = guide->guideArrowObject->transform().position();
    EXPECT_FLOAT_EQ(arrow.x, 3);
    // The height is worked out as for a fixed marker: 0 for the enemy, plus arrowOffsetY 1, plus
    // the arrow's own 0.5.
    EXPECT_FLOAT_EQ(arrow.y, 1.5f);
    // In depth the arrow stands half a unit off the enemy, -2 + 0.5 = -1.5, while the marker
    // itself sits at -2.
    EXPECT_FLOAT_EQ(arrow.z, -1.5f);
}

// One row per completion condition: the row runs while its condition fails (also one short
// of it) and completes at the first tick after the condition holds.
TEST_F(StageGuideTest, EachCompletionConditionHoldsItsRowUntilItIsMet) {
    mgrGame::bPlayerTouchStarted = true;
    // The two steps are functions, so they act only when their case has its turn. Nothing is reset
    // between cases, so each one builds on the state left by those before it.
    struct Case {
        int row;
        const char* what;
        std::function<void()> justShort, meet;
    };
    // ASSERT needs a function returning void and leaves only this lambda on failure, not the whole
    // test. A result of 0 means that the food was not picked up.
    auto carry = [this](int n) {
        for (int i = 0; i < n; ++i) ASSERT_NE(player->tryDoHitCarryObject(food(7003)), 0);
    };
    // For 243, 59 coins and 40 already paid make 99, one short of the price; 60 coins make 100.
    // Its room was already unlocked by case 240, and the row still waits for the coins. For 245, 2
    // and then 1 more reach 3.
    const std::vector<Case> cases{
        {240, "room unlocked", [] {}, [] { mgrBuilding::markUnlockedBuildingId(8002); }},
        {241, "food carried now", [&] { carry(1); }, [&] { carry(1); }},
        {242, "tutorial guide finished", [] { mgrGuide::markGuideFinished("6"); }, [] { mgrGuide::markGuideFinished("7"); }},
        // 8002 costs 100; what was paid toward it counts.
        {243, "coins for the room", [] { mItem::Inst->setItem("2", 59); mgrBuilding::addUnlockBuildingCostedMoney(8002, 40); },
         [] { mItem::Inst->setItem("2", 60); }},
        {244, "ants owned", [] {}, [] { mgrIncubateBuilding::markBuildingUnlockAntIndex("8010", 0); }},
        {245, "meat stored", [] { mgrFoodStoreBuilding::addMeatCount(2); }, [] { mgrFoodStoreBuilding::addMeatCount(1); }},
        {246, "queen level", [] {}, [] { mgrQueneDeliveryBuilding::currSaveInfo.currLevel = 1; }},
        {247, "items owned", [] { mItem::Inst->setItem("1", 19); }, [] { mItem::Inst->setItem("1", 20); }},
    };
    D::DispatchEventImm(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The near miss is set up before the row starts, so the row runs against it from its first
        // tick.
        c.justShort();
        mgrGame::startStageGuide(c.row);
        // Clearing the flag by hand makes the guide pick up the new row directly, without going
        // through the end of the previous one.
        guide->bGuiding = false;  // the next tick starts the row
        // Long enough for the row to start and to test its condition, so a condition met one too
        // early would show as a completed row.
        seconds(0.1f);
        EXPECT_EQ(mgrGame::getCurrStageGuidingId(), c.row) << "held by its condition";
        EXPECT_FALSE(mgrGame::isCompletedStageGuideId(c.row));
        c.meet();
        seconds(0.05f);
        EXPECT_TRUE(mgrGame::isCompletedStageGuideId(c.row));
    }
}
