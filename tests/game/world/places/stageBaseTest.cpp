// The stage root: registration, map loading with its wait and the map-ready event, the
// main ant's joystick movement with the top-lane rules and facing, camera follow, pause
// reasons, dead-enemy food holders and path points.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/StageWorld.h"
#include "framework/Main.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/res/ResLoader.h"
#include "framework/view/Director.h"
#include "game/state/constants/Constants.h"
#include "game/state/mgrMainRole.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/places/AssistantToDropMovePathContainerScript.h"
#include "platform/engine/Camera.h"
#include "game/world/places/EnemyDeadFoodHolderScript.h"
#include "platform/engine/Template.h"

using colony::test::StageWorld;
using D = MavEventDispatcher;

namespace {

// A registered holder class, so that copies of the holder template keep it.
class TestDeadFoodHolder : public EnemyDeadFoodHolderScript {};
ENGINE_REGISTER_COMPONENT(TestDeadFoodHolder);

// The frame length that the expected distances build on: one call of frames(n) counts as n steps
// of this size at time scale 1.
constexpr float kDt = engine::Host::kDefaultDelta;

// Folds an angle into 0 to 360 so that equal directions compare equal. fmod keeps the sign of its
// input, so -90 stays -90 and needs the added 360 to become 270, while 450 becomes 90.
float normDeg(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}

}  // namespace

TEST_F(StageWorld, CreationRegistersTheStageAndPlacesTheCameraOnTheAnt) {
    makeStage({0.3f, 0, -1.0f});
    EXPECT_EQ(mgrGame::currStageBase.get(), stage);
    ASSERT_NE(ant(), nullptr);
    ASSERT_NE(stage->mainRoleController.get(), nullptr);
    EXPECT_EQ(stage->mainCameraObject->name(), "MainCamera");
    EXPECT_NEAR(camT().position().x, 0.3f, 1e-4f);
    EXPECT_NEAR(camT().position().z, -1.0f, 1e-4f);
    EXPECT_FALSE(stage->bPlayerOnTopGroup);

    // Kept for the pointer comparison below and not dereferenced again, since makeStage puts a new
    // stage root into the fixture's pointer.
    stageBase* first = stage;
    makeStage({0, 0, 0.05f});  // a new stage root takes the place of the first
    EXPECT_EQ(mgrGame::currStageBase.get(), stage);
    EXPECT_NE(stage, first);
    EXPECT_TRUE(stage->bPlayerOnTopGroup);
}

// The current stage is reached through a static, so it has to read as null once the stage object
// is gone. The destruction gets one frame to take effect before the check.
TEST_F(StageWorld, DestroyedStageClearsTheCurrentStage) {
    makeStage();
    engine::destroy(stage->gameObject());
    frames(1);
    EXPECT_EQ(mgrGame::currStageBase.get(), nullptr);
}

// ---- movement ----

TEST_F(StageWorld, JoystickMovesTheAntBySpeedTimesScaledDelta) {
    struct Case {
        const char* name;
        float dx, dy;          // drag in widget units, y down
        engine::Vector3 dir;   // expected world direction of the move
    };
    // Each component of a unit vector on the diagonal, about 0.7071. The drag (-30, 30) is about
    // 42.4 units long and the straight ones are 40, yet all cases expect the same speed, so the
    // drag gives a direction and not a faster walk.
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"up is +z", 0, -40, {0, 0, 1}},
        {"right is +x", 40, 0, {1, 0, 0}},
        {"down-left", -30, 30, {-s, 0, -s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeStage({0, 0, -1.5f});
        // Asserted above zero because with a speed of 0 the expected distance would be 0 too, and
        // an ant that stands still would pass.
        const float speed = mgrMainRole::getPlayerMoveSpeed();
        ASSERT_GT(speed, 0);
        const engine::Vector3 before = antT().position();
        drag(c.dx, c.dy);
        frames(3);
        const engine::Vector3 after = antT().position();
        // Three frames at full speed along the expected direction: at speed 3 the way up must add
        // 3 * 3 * kDt to z and nothing to x. Widget y points down and world z points up the
        // screen, hence the opposite signs in the table.
        EXPECT_NEAR(after.x - before.x, c.dir.x * speed * kDt * 3, 1e-4f);
        EXPECT_NEAR(after.z - before.z, c.dir.z * speed * kDt * 3, 1e-4f);
        EXPECT_EQ(after.y, 0);
        EXPECT_EQ(ant()->getCurrAniStatus(), ROLE_ANI_STATUS::run);
        // Letting go of the stick takes effect in the next update, so one frame has to pass before
        // the idle animation can be expected.
        release();
        frames(1);
        EXPECT_EQ(ant()->getCurrAniStatus(), ROLE_ANI_STATUS::idle);
        // Each case leaves no stage behind, so the next one starts with its own ant and a released
        // joystick.
        engine::destroy(stage->gameObject());
        frames(1);
    }
}

TEST_F(StageWorld, AntIsKeptOnTheGround) {
    makeStage({0, 0, -1.5f});
    // Lifts the ant without any joystick input: the height is put back to 0 in the frame update
    // even when the ant isn't walking.
    antT().setPosition({0, 0.4f, -1.5f});
    frames(1);
    EXPECT_EQ(antT().position().y, 0);
}

TEST_F(StageWorld, TimeScaleZeroStopsAntAndCamera) {
    makeStage({0, 0, -1.5f});
    // Moves the camera well away from the ant, so that it has a distance to close and would
    // visibly drift if its follow step ignored the time scale.
    camT().setPosition({2, 0, 2});
    engine::Time::setTimeScale(0);
    const engine::Vector3 ant0 = antT().position();
    drag(0, -40);
    frames(10);
    EXPECT_EQ(antT().position(), ant0);
    EXPECT_EQ(camT().position(), (engine::Vector3{2, 0, 2}));
    // The time scale is global engine state, so it is put back to 1 before the test ends.
    engine::Time::setTimeScale(1);
}

TEST_F(StageWorld, FacingOffTheTopLaneTurnsAThirdOfTheShorterArc) {
    makeStage({0, 0, -1.5f});
    drag(-40, 0);  // angle -90: facing 270
    // Confirms the sign convention first: a pull to the left must read as -90, or the facing
    // numbers below would mean something else.
    ASSERT_FLOAT_EQ(JoyStick::angle, -90);
    frames(1);
    // From a facing of 0 the shorter way to 270 is -90 degrees. One frame covers 0.3 of it, which
    // is -27, and normDeg shows that as 333. Going the long way round would give 0.3 * 270 = 81
    // instead.
    EXPECT_NEAR(normDeg(rootT().localEulerAngles().y), 333, 1e-2f);
    // The remaining arc shrinks with the frames, so the facing approaches 270 without an exact
    // landing, hence the wide tolerance of half a degree.
    frames(60);
    EXPECT_NEAR(normDeg(rootT().localEulerAngles().y), 270, 0.5f);
}

TEST_F(StageWorld, TopLaneIsEnteredAboveZ01AndHoldsTheAntAtZ011) {
    makeStage({0, 0, 0.05f - 1e-3f});
    // Cleared by hand so that the walk starts off the lane, whatever creation decided for a z just
    // under 0.05.
    stage->bPlayerOnTopGroup = false;
    drag(0, -40);  // angle 0: faces -90 on the lane
    const float step = mgrMainRole::getPlayerMoveSpeed() * kDt;
    int framesToEnter = 0;
    // The bound of 20 frames turns an ant that never enters the lane into a failed assertion
    // instead of an endless loop.
    while (!stage->bPlayerOnTopGroup && framesToEnter < 20) {
        const float zBefore = antT().position().z;
        frames(1);
        ++framesToEnter;
        if (!stage->bPlayerOnTopGroup) {
            // A frame that ends off the lane must not have carried the ant past 0.1, so entry
            // can't come late. With a step of 0.05, for example, z goes from 0.049 to 0.099 and
            // stays off, and the next step aims at 0.149 and enters.
            EXPECT_LE(zBefore + step, 0.1f + 1e-5f);
        }
    }
    ASSERT_TRUE(stage->bPlayerOnTopGroup);
    frames(10);
    // The stick is still pulled up during these ten frames, so an exact 0.11 shows that z is
    // pinned and doesn't creep further up.
    EXPECT_FLOAT_EQ(antT().position().z, 0.11f);
    EXPECT_NEAR(normDeg(rootT().localEulerAngles().y), 270, 1e-3f);
    EXPECT_NEAR(normDeg(rootT().localEulerAngles().z), 270, 1e-3f);
    drag(40, 0);  // angle 90
    // One frame is enough for the full change from 270 to 90: on the lane the root snaps to its
    // facing, unlike the gradual turn off the lane.
    frames(1);
    EXPECT_NEAR(normDeg(rootT().localEulerAngles().z), 90, 1e-3f);
}

// Pulling down from the lane works only where x lies strictly between -0.2 and 0.2. Both limits
// themselves count as outside, and there the ant keeps z = 0.11 however the stick is pulled down.
TEST_F(StageWorld, TopLanePinsByTheWayDown) {
    struct Case {
        const char* name;
        float x;
        float expectZ;  // after one frame of pulling down from z = 0.11
    };
    // The literal 3 repeats the fixture's speed so that the table can be built before a stage
    // exists. The assertion in the loop stops the test if the fixture's speed changes.
    const float step = 3 * kDt;  // speed of the fixture's tables
    const Case cases[] = {
        {"inside the way down", 0.1f, 0.11f - step},
        {"x exactly 0.2 is pinned", 0.2f, 0.11f},
        {"x exactly -0.2 is pinned", -0.2f, 0.11f},
        {"far out is pinned", 1.5f, 0.11f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeStage({c.x, 0, 0.11f});
        ASSERT_FLOAT_EQ(mgrMainRole::getPlayerMoveSpeed(), 3);
        ASSERT_TRUE(stage->bPlayerOnTopGroup);
        drag(0, 40);
        frames(1);
        EXPECT_NEAR(antT().position().z, c.expectZ, 1e-5f);
        // The pull is straight down, so x must stay put whether or not the ant is pinned.
        EXPECT_NEAR(antT().position().x, c.x, 1e-5f);
        release();
        engine::destroy(stage->gameObject());
        frames(1);
    }
}

TEST_F(StageWorld, LeavingTheTopLaneResetsTheRootRotation) {
    makeStage({0, 0, -0.08f});
    // Set by hand to start on the lane at z = -0.08. Entering needs z above 0.1 and leaving needs
    // -0.11 or lower, so between the two limits the flag keeps its value and the ant doesn't
    // flicker between the two sets of rules.
    stage->bPlayerOnTopGroup = true;
    // A visible lane rotation, so that the zero checks below can't pass on a root that was never
    // turned.
    rootT().setLocalEulerAngles({0, 90, 90});
    drag(0, 40);  // down: next z at or below -0.11 leaves the lane
    int n = 0;
    while (stage->bPlayerOnTopGroup && n < 30) {
        frames(1);
        ++n;
    }
    EXPECT_FALSE(stage->bPlayerOnTopGroup);
    // The flag may fall only once the ant has really reached the lower limit, not at the first
    // step downward.
    EXPECT_LE(antT().position().z, -0.11f + 1e-5f);
    // reset to (0, 0, 0), then the off-lane facing turns y toward 180
    EXPECT_NEAR(normDeg(rootT().localEulerAngles().z), 0, 1e-3f);
    EXPECT_NEAR(normDeg(rootT().localEulerAngles().x), 0, 1e-3f);
}

// Two separate blocks on movement, tested in turn with the same drag held throughout. The flag is
// cleared before the hit points go to 0, so the second half rests on the hit points alone.
TEST_F(StageWorld, IgnoredJoystickOrNoHitPointsKeepTheAntStill) {
    makeStage({0, 0, -1.5f});
    const engine::Vector3 p0 = antT().position();
    stage->bIgnoreJoysticker = true;
    drag(0, -40);
    frames(5);
    EXPECT_EQ(antT().position(), p0);
    stage->bIgnoreJoysticker = false;
    ant()->_currHp = 0;
    frames(5);
    EXPECT_EQ(antT().position(), p0);
}

// ---- camera ----

TEST_F(StageWorld, CameraSmoothFollowsTheAnt) {
    makeStage({0, 0, -1.5f});
    camT().setPosition({1, 0, -1.5f});
    // The smoothing carries its velocity from frame to frame. It has to start at zero here, as the
    // reference velocity v below does, or the two results would differ.
    stage->cameraVelocity = {};
    frames(1);
    engine::Vector3 v{};
    // The same engine function computes the reference for one frame, so the check pins the stage's
    // inputs: the ant as target, a smoothing time of 0.3 s and the frame's delta.
    const engine::Vector3 expect = engine::Vector3::smoothDamp({1, 0, -1.5f}, {0, 0, -1.5f}, v, 0.3f, kDt);
    EXPECT_NEAR(camT().position().x, expect.x, 1e-5f);
    frames(120);
    EXPECT_NEAR(camT().position().x, 0, 1e-3f);

    // Puts the camera exactly on the ant. The odd velocity set next survives the frame only if the
    // follow step is skipped when there is no distance left.
    camT().setPosition({antT().position().x, 0, antT().position().z});
    stage->cameraVelocity = {0.25f, 0, 0};
    frames(1);
    EXPECT_EQ(stage->cameraVelocity, (engine::Vector3{0.25f, 0, 0}));  // already there: untouched
}

// The boot scene's rig (the entry component's pivot) is the one the stage moves, not a
// pivot of the stage's own.
TEST_F(StageWorld, TheEntryComponentsCameraRigIsTheOneThatFollows) {
    engine::GameObject* rig = engine::GameObject::create("MainCamera");
    engine::GameObject::create("Camera", rig)->addComponent<engine::Camera>();
    // Has to be set before makeStage, because the stage picks its camera rig when it is created.
    Main::Inst->mainCameraObject = engine::Ref<engine::GameObject>(rig);
    makeStage({0.5f, 0, -1.5f});
    ASSERT_EQ(stage->mainCameraObject.get(), rig);
    EXPECT_NEAR(rig->transform().position().x, 0.5f, 1e-4f);
    // The stage's template brings a pivot with the same name. It is looked up below the stage
    // root, so it can't be confused with the boot scene's rig, and its position is kept to show
    // that it never moves.
    engine::GameObject* own = stage->gameObject()->findInDescendants("MainCamera");
    ASSERT_NE(own, nullptr);
    const engine::Vector3 ownAt = own->transform().position();
    drag(100, 0);
    frames(60);
    release();
    // The follow lags behind a walking ant, so the camera gets two further seconds' worth of
    // frames at 60 per second to catch up before the positions are compared.
    frames(120);
    EXPECT_NEAR(rig->transform().position().x, antT().position().x, 1e-2f);
    // Makes sure that the rig travelled at all; if ant and rig had both stayed at 0.5, the
    // comparison above would pass as well.
    EXPECT_GT(std::fabs(rig->transform().position().x - 0.5f), 0.1f);
    EXPECT_EQ(own->transform().position(), ownAt);
}

// ---- pause reasons ----

TEST_F(StageWorld, PauseReasonsStopTheAntButNotTheCamera) {
    makeStage({0, 0, -1.5f});
    drag(0, -40);
    frames(1);
    ASSERT_EQ(ant()->getCurrAniStatus(), ROLE_ANI_STATUS::run);
    // The immediate dispatch runs the handler inside the call, so pause state and animation can be
    // checked without a frame in between.
    D::DispatchEventImm(BASE_MSG::MSG_PAUSE_STAGE, std::string("ad_drive_trigger"));
    EXPECT_TRUE(stage->isPaused());
    EXPECT_EQ(ant()->getCurrAniStatus(), ROLE_ANI_STATUS::idle);
    // Starts the run animation by hand, so that a second pause reason which forced idle again
    // would show.
    ant()->playRun();
    D::DispatchEventImm(BASE_MSG::MSG_PAUSE_STAGE, std::string("assistant_recruit_trigger"));
    EXPECT_EQ(ant()->getCurrAniStatus(), ROLE_ANI_STATUS::run);  // idle only on the first reason

    const engine::Vector3 p0 = antT().position();
    camT().setPosition({1, 0, -1.5f});
    frames(10);
    EXPECT_EQ(antT().position(), p0);
    EXPECT_LT(camT().position().x, 1);

    D::DispatchEventImm(BASE_MSG::MSG_RESUME_STAGE, std::string("ad_drive_trigger"));
    // Resuming with a reason that isn't held must not release another one: the recruit reason
    // still stands, so the stage stays paused.
    D::DispatchEventImm(BASE_MSG::MSG_RESUME_STAGE, std::string("never_held"));
    EXPECT_TRUE(stage->isPaused());
    frames(2);
    EXPECT_EQ(antT().position(), p0);
    D::DispatchEventImm(BASE_MSG::MSG_RESUME_STAGE, std::string("assistant_recruit_trigger"));
    EXPECT_FALSE(stage->isPaused());
    // The drag was never released, so the ant walks on by itself once the last reason is gone.
    frames(2);
    EXPECT_GT(antT().position().z, p0.z);
}

// ---- map ----

TEST_F(StageWorld, MapIsShownUnderTheStageAndAnnouncedHalfASecondLater) {
    withMapRow();
    // Filling the cache before the stage is created lets the load finish during creation, which is
    // why the map object and the released wait can be checked without running a frame.
    cacheTemplate(MAP_KEY, nlohmann::json::parse(R"({"name": "map_test", "children": [{"name": "room"}]})"));
    watch({BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED});
    makeStage();
    ASSERT_NE(stage->showSceneMapObject.get(), nullptr);
    EXPECT_EQ(stage->showSceneMapObject->parent(), stage->gameObject());
    EXPECT_NE(stage->showSceneMapObject->childByName("room"), nullptr);
    EXPECT_TRUE(stage->bAdaptSceneOnce);
    EXPECT_FALSE(Director::isWaitHeld(stageBase::WAIT_ADAPT_NEW_MAP));
    // 0.4 s is short of the half-second delay, and the further 0.2 s brings the total to 0.6 s,
    // past it. The last second shows that the event isn't repeated.
    seconds(0.4f);
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED).empty());
    seconds(0.2f);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED).size(), 1u);
    seconds(1);
    EXPECT_EQ(eventsOf(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED).size(), 1u);
}

// Without a map row no load starts, so the wait must not be taken either: nothing would come to
// release it.
TEST_F(StageWorld, NoMapRowLoadsNothingAndNeverAnnounces) {
    watch({BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED});
    makeStage();
    EXPECT_FALSE(Director::isWaitHeld(stageBase::WAIT_ADAPT_NEW_MAP));
    seconds(1);
    EXPECT_EQ(stage->showSceneMapObject.get(), nullptr);
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED).empty());
}

TEST_F(StageWorld, MapStillLoadingHoldsTheWaitAndAGoneStageIgnoresIt) {
    withMapRow();  // the key is not cached and nothing downloads: the load never completes
    watch({BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED});
    makeStage();
    EXPECT_TRUE(Director::isWaitHeld(stageBase::WAIT_ADAPT_NEW_MAP));
    engine::destroy(stage->gameObject());
    seconds(1);
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED).empty());
}

// A map that cannot be loaded releases the waiting overlay, with an error line.
TEST_F(StageWorld, MapThatFailsToLoadReleasesTheWait) {
    withMapRow();
    // A cached entry with a null object stands for a load that has finished without a result, so
    // the failure is met during creation.
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(MAP_KEY, "")] = ResObject{"test", nullptr, 1};
    watch({BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED});
    makeStage();
    EXPECT_FALSE(Director::isWaitHeld(stageBase::WAIT_ADAPT_NEW_MAP));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, std::string("map template ") + MAP_KEY + " could not be loaded"));
    seconds(1);
    EXPECT_EQ(stage->showSceneMapObject.get(), nullptr);
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED).empty());
}

TEST_F(StageWorld, StageGoneBeforeTheMapReadyDelaySendsNothing) {
    withMapRow();
    cacheTemplate(MAP_KEY, nlohmann::json::parse(R"({"name": "map_test"})"));
    watch({BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED});
    makeStage();
    // Destroyed after the map was shown but within the half-second delay, so the pending
    // announcement has to end with the stage.
    engine::destroy(stage->gameObject());
    seconds(1);
    EXPECT_TRUE(eventsOf(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED).empty());
}

// ---- spawned and collected objects ----

TEST_F(StageWorld, DeadEnemySpawnsAHolderCopyAtItsPosition) {
    makeStage();
    engine::GameObject* tmplObj = engine::GameObject::create("DeadFood", stage->gameObject());
    // The holder template stays inactive, and the copy made from it has to be switched on, which
    // is checked below.
    tmplObj->setActive(false);
    stage->scriptEnemyDeadFood = engine::Ref<EnemyDeadFoodHolderScript>(tmplObj->addComponent<TestDeadFoodHolder>());
    engine::GameObject* enemyObj = engine::GameObject::create("enemy");
    enemyObj->transform().setPosition({1.5f, 0, 0.11f});
    auto* enemy = enemyObj->addComponent<baseRoleScript>();

    D::DispatchEvent(BASE_MSG::MSG_GEN_ENEMY_DEAD_FOOD, engine::Ref<baseRoleScript>(enemy));
    frames(2);
    // Passing true includes inactive objects, so the expected two are the hidden template and its
    // one copy.
    auto holders = stage->gameObject()->getComponentsInChildren<EnemyDeadFoodHolderScript>(true);
    ASSERT_EQ(holders.size(), 2u);
    // Picks whichever of the two isn't the template, so the test doesn't depend on the order of
    // the search.
    EnemyDeadFoodHolderScript* copy = holders[0] == tmplObj->getComponent<EnemyDeadFoodHolderScript>() ? holders[1] : holders[0];
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    EXPECT_EQ(copy->gameObject()->parent(), stage->gameObject());
    EXPECT_EQ(copy->transform().position(), (engine::Vector3{1.5f, 0, 0.11f}));
    EXPECT_EQ(copy->scriptDeadRole.get(), enemy);
}

TEST_F(StageWorld, PathPointsAreCollectedByLineAndStep) {
    auto tmpl = stageTemplate({0, 0, -1.13f});
    // Added to the template before it is instantiated, because the points are collected when the
    // stage is created. The group is inactive, so the collection has to include inactive
    // containers.
    tmpl["children"].push_back(nlohmann::json::parse(R"({"name": "paths", "active": false, "children": [
        {"name": "a", "components": [{"type": "AssistantToDropMovePathContainerScript", "lineNo": 1, "stepNo": 2}],
         "children": [{"name": "a0"}, {"name": "a1"}]},
        {"name": "b", "components": [{"type": "AssistantToDropMovePathContainerScript", "lineNo": 1, "stepNo": 2}],
         "children": [{"name": "b0"}]},
        {"name": "c", "components": [{"type": "AssistantToDropMovePathContainerScript", "lineNo": 2, "stepNo": 0}],
         "children": [{"name": "c0", "children": [{"name": "deep"}]}]}]})"));
    stage = engine::instantiate(tmpl)->getComponent<stageBase>();
    frames(1);
    const auto& l12 = stage->lineStepPosDict[1][2];
    ASSERT_EQ(l12.size(), 3u);
    EXPECT_EQ(l12[0]->name(), "a0");
    EXPECT_EQ(l12[1]->name(), "a1");
    EXPECT_EQ(l12[2]->name(), "b0");
    ASSERT_EQ(stage->lineStepPosDict[2][0].size(), 1u);  // direct children only
}
