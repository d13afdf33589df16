// The main game panel: opening behind the wait "preload_stage", the conditional package
// preloads, the statics it sets, stage loading and reloading, a stage template that does
// not load, the first-touch hand-over to the stage's forced camera moves, and disposal.
#include <gtest/gtest.h>

#include "framework/Main.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/res/ResLoader.h"
#include "framework/view/Director.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrMainRole.h"
#include "game/ui/hud/PanelGame.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"
#include "game/world/StageWorld.h"

using D = MavEventDispatcher;

namespace {

// Both keys have to match the "prefab" values in kTables letter for letter. SetUp caches the
// templates under these keys, and the panel reaches them through the stage row.
constexpr const char* kStageKey = "Assets/Game/res/stage/stage_test.prefab";
constexpr const char* kStage2Key = "Assets/Game/res/stage/stage_two.prefab";

// Only stages 1 and 2 have rows. StageWithoutRowIsLoggedWithoutStage relies on 7 being absent, so
// a row added under that id would break it.
const char* kTables = R"({
  "stage_db": {
    "1": {"id": "1", "pointId": 11, "prefab": "Assets/Game/res/stage/stage_test.prefab",
          "variantsPath": "Assets/Game/res/shader/stage_test.shadervariants"},
    "2": {"id": "2", "pointId": 12, "prefab": "Assets/Game/res/stage/stage_two.prefab"}
  }
})";

// The node kinds matter here: cc_groupEnemy is a text on purpose, so the binding of another kind
// comes out null, and there is no joystick node at all. The tip's position 40, 300 is read back as
// originPosComReduceMoneyTip.
const char* kPanelItem = R"({"name": "main", "items": [
  {"name": "PanelGame", "width": 720, "height": 1280, "children": [
    {"name": "cc_buttonStartGame", "type": "button", "width": 720, "height": 1280},
    {"name": "cc_comReduceMoneyTip", "type": "component", "x": 40, "y": 300},
    {"name": "cc_imageDecoTop", "type": "image", "x": 0, "y": 0},
    {"name": "cc_imageDecoBottom", "type": "image", "x": 0, "y": 1100},
    {"name": "cc_groupEnemy", "type": "text"}
  ]}]})";

// Prepares tables, screen, packages and cached stage templates, so that a test can open PanelGame
// and have its stage at once. Tests that need a failing load overwrite the cache entry or the
// saved stage id before they call open().
class PanelGameWorld : public colony::test::StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        withTables(kTables);
        // The size is set before applyScreenSize(), which brings the UI root to it. It equals the
        // 720 by 1280 of the panel item.
        engine::Screen::setSize(720, 1280);
        ui::Root::inst().applyScreenSize();
        ui::Packages::addPackage(kPanelItem, "test", nullptr);
        ui::Packages::addPackage(R"({"name":"load","items":[{"name":"PanelWait","width":720,"height":1280}]})",
                                 "test", nullptr);
        Director::init();
        cacheTemplate(kStageKey, stageTemplate({0, 0, -1.13f}));
        // The second stage has nothing but a stageBase component. That is enough for the tests
        // that ask which stage was chosen, but not for those that need a main role.
        cacheTemplate(kStage2Key, nlohmann::json::parse(R"({"name": "stage_two", "components": [{"type": "stageBase"}]})"));
    }

    // Opens the panel and runs one frame. With an empty context the panel takes the stage from the
    // save data, which is how the test with stage 7 steers it.
    PanelGame* open(std::any ctx = {}) {
        PanelGame* p = Director::openPanelByWait<PanelGame>(std::move(ctx));
        frames(1);
        return p;
    }
    // The camera rig of the boot scene: pivot, "MainCameraInner" turned away, the camera.
    engine::GameObject* makeCameraRig() {
        engine::GameObject* rig = engine::GameObject::create("MainCameraRig");
        engine::GameObject* inner = engine::GameObject::create("MainCameraInner", rig);
        // The inner node starts moved and turned, so its later reset to zero and identity can be
        // seen. The camera below it has its own 45 degree tilt, which the reset does not touch.
        inner->transform().setLocalPosition({0, 3, -4});
        inner->transform().setLocalEulerAngles({20, 30, 0});
        engine::GameObject* cam = engine::GameObject::create("Camera", inner);
        cam->transform().setLocalEulerAngles({45, 0, 0});
        cam->addComponent<engine::Camera>();
        Main::Inst->mainCameraObject = engine::Ref<engine::GameObject>(rig);
        return inner;
    }
};

}  // namespace

TEST_F(PanelGameWorld, OpensBehindTheWaitAndLoadsTheStage) {
    engine::Time::setTimeScale(1);
    // Calls the Director directly instead of open(), because the expectations below must hold
    // before a frame has run.
    PanelGame* p = Director::openPanelByWait<PanelGame>();
    ASSERT_NE(p, nullptr);
    // The package is in place, so the panel loads inside the open call.
    EXPECT_EQ(p->stageId, 1);
    ASSERT_NE(p->stageData, nullptr);
    EXPECT_EQ(p->stageData->pointId, 11);
    EXPECT_FALSE(p->ctx.has_value());
    EXPECT_EQ(p->panelStyle, PANEL_STYLE::FULL);
    EXPECT_FALSE(p->bShowMask);
    EXPECT_EQ(p->PANEL_NAME(), "游戏界面");
    EXPECT_FALSE(Director::isWaitHeld(PanelGame::WAIT_PRELOAD_STAGE));
    EXPECT_EQ(mgrGame::panelGame.get(), p);
    EXPECT_EQ(mgrGame::_beginTime, Tools::nowSecond());
    // The HUD is still transparent here although the stage is loaded; it waits for
    // MSG_ADAPT_MAP_RES_COMPLETED, as HudBecomesVisibleWhenTheMapIsReady shows.
    EXPECT_EQ(p->rootNode()->alpha(), 0);
    EXPECT_EQ(p->originPosComReduceMoneyTip, (engine::Vector2{40, 300}));
    ASSERT_NE(p->buttonStartGame.get(), nullptr);
    EXPECT_EQ(p->groupEnemy.get(), nullptr);  // a node of another kind binds as null
    EXPECT_EQ(p->joystick.get(), nullptr);    // missing node

    ASSERT_NE(mgrGame::currStageObject.get(), nullptr);
    ASSERT_NE(mgrGame::currStageBase.get(), nullptr);
    EXPECT_EQ(mgrGame::currStageBase->gameObject(), mgrGame::currStageObject.get());
    EXPECT_NE(mgrGame::currStageBase->mainRoleScript.get(), nullptr);
}

TEST_F(PanelGameWorld, ContextChoosesTheStage) {
    PanelGame* p = open(PanelGameContext{2});
    EXPECT_EQ(p->stageId, 2);
    ASSERT_TRUE(p->ctx.has_value());
    ASSERT_NE(mgrGame::currStageObject.get(), nullptr);
    EXPECT_EQ(mgrGame::currStageObject->name(), "stage_two");

    p->dispose();
    frames(1);
    // The context travels as a std::any, so a wrong type compiles. The panel must treat the string
    // like no context and fall back to stage 1.
    PanelGame* q = open(std::string("not a context"));
    EXPECT_FALSE(q->ctx.has_value());
    EXPECT_EQ(q->stageId, 1);
}

TEST_F(PanelGameWorld, ReloadReplacesTheStageObject) {
    open();
    // These references do not keep their objects alive: they read null once the object is
    // destroyed, which is how the test sees that the old stage is really gone.
    engine::Ref<engine::GameObject> first = mgrGame::currStageObject;
    engine::Ref<stageBase> firstStage = mgrGame::currStageBase;
    // DispatchEvent queues the message for the next pump, unlike DispatchEventImm, which runs the
    // handlers inside the call. Hence the frames before the checks.
    D::DispatchEvent(BASE_MSG::MSG_RELOAD_STAGE);
    frames(2);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(firstStage.get(), nullptr);
    ASSERT_NE(mgrGame::currStageObject.get(), nullptr);
    ASSERT_NE(mgrGame::currStageBase.get(), nullptr);
    EXPECT_EQ(mgrGame::currStageBase->gameObject(), mgrGame::currStageObject.get());

    // Cleaning destroys the stage like a reload does, but puts no new one in its place, so both
    // statics end up null.
    D::DispatchEvent(BASE_MSG::MSG_CLEAN_STAGE);
    frames(2);
    EXPECT_EQ(mgrGame::currStageObject.get(), nullptr);
    EXPECT_EQ(mgrGame::currStageBase.get(), nullptr);
}

TEST_F(PanelGameWorld, StageTemplateThatDoesNotLoadIsLoggedWithoutStage) {
    // Replaces the template cached by SetUp with an entry that holds no object. This must happen
    // before open(), since the panel loads its stage while opening.
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(kStageKey, "")] = ResObject{"test", nullptr, 1};
    PanelGame* p = open();
    ASSERT_NE(p, nullptr);
    frames(5);
    EXPECT_EQ(mgrGame::currStageObject.get(), nullptr);
    EXPECT_TRUE(log->contains("stage template " + std::string(kStageKey) + " could not be loaded"));
    // The wait has to be released on the failing path too, or the player would stay behind it with
    // no stage to come.
    EXPECT_FALSE(Director::isWaitHeld(PanelGame::WAIT_PRELOAD_STAGE));
}

TEST_F(PanelGameWorld, StageWithoutRowIsLoggedWithoutStage) {
    mgrGame::currSaveInfo.stageId = 7;
    PanelGame* p = open();
    EXPECT_EQ(p->stageData, nullptr);
    EXPECT_EQ(mgrGame::currStageObject.get(), nullptr);
    EXPECT_TRUE(log->contains("no stage_db row for stage 7"));
    EXPECT_FALSE(Director::isWaitHeld(PanelGame::WAIT_PRELOAD_STAGE));
}

TEST_F(PanelGameWorld, SignAndOfflinePackagesArePreloadedOnlyAfterTheStageGuides) {
    struct Case {
        const char* name;
        bool guidesDone;
        bool packagesLoaded;
        int32_t expected;
    };
    // The order of the cases counts: packages added for the last one stay registered, so a case
    // after it could no longer see them missing. The expected 2 is a weight of one for each of the
    // two packages, and it drops to 0 once both are in.
    const Case cases[] = {
        {"guides running", false, false, 0},
        {"guides done", true, false, 2},
        {"guides done, packages in", true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mgrGame::currSaveInfo.bAllStageGuideCompleted = c.guidesDone;
        if (c.packagesLoaded) {
            ui::Packages::addPackage(R"({"name":"sign","items":[]})", "test", nullptr);
            ui::Packages::addPackage(R"({"name":"offlineReward","items":[]})", "test", nullptr);
        }
        auto* p = ui::make<PanelGame>();
        auto task = TaskManager::create("t");
        // The method is called by hand with a bare task, so the test reads the planned weight
        // without running the preloads.
        p->onAddPreLoadRes(task);
        EXPECT_EQ(task->totalCallWeight(), c.expected);
        p->dispose();
    }
}

TEST_F(PanelGameWorld, HudBecomesVisibleWhenTheMapIsReady) {
    PanelGame* p = open();
    ASSERT_EQ(p->rootNode()->alpha(), 0);
    D::DispatchEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED);
    frames(1);
    EXPECT_EQ(p->rootNode()->alpha(), 1);
    // The alpha travels as text: the string "0" becomes alpha 0, and as the event is immediate no
    // frame is needed.
    D::DispatchEventImm(BASE_MSG::MSG_PANEL_GAME_RES_NODE_ALPHA_CHANGE, std::string("0"));
    EXPECT_EQ(p->rootNode()->alpha(), 0);
}

// ---- first touch ----

TEST_F(PanelGameWorld, FirstTouchRunsTheIntroThenTheQueuedCameraMoves) {
    engine::GameObject* inner = makeCameraRig();
    PanelGame* p = open();
    stageBase* stage = mgrGame::currStageBase.get();
    ASSERT_NE(stage, nullptr);
    std::vector<std::string> order;
    // Each move's callback notes its letter, so the vector shows which moves have finished and in
    // what order. Thirty frames without a touch must finish none.
    mgrGame::addForceCameraMoveToTarget({3, 0, 0}, nullptr, 0, [&] { order.push_back("A"); }, nullptr, nullptr, 0, "", 0);
    mgrGame::addForceCameraMoveToTarget({-3, 0, 0}, nullptr, 0, [&] { order.push_back("B"); }, nullptr, nullptr, 0, "",
                                        0);
    frames(30);
    EXPECT_TRUE(order.empty());

    D::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_BEGIN);
    EXPECT_FALSE(p->buttonStartGame->visible());
    EXPECT_FALSE(mgrGame::bPlayerTouchStarted);
    // The intro takes about half a second: at 0.45 s the play flag is still off, at 0.55 s it is
    // on and the first queued move is already under way.
    seconds(0.45f);
    EXPECT_FALSE(mgrGame::bPlayerTouchStarted);
    seconds(0.1f);
    EXPECT_TRUE(mgrGame::bPlayerTouchStarted);
    EXPECT_EQ(inner->transform().localPosition(), engine::Vector3::zero());
    EXPECT_TRUE(inner->transform().localRotation() == engine::Quaternion::identity());
    EXPECT_TRUE(stage->bCameraMovingToForceTarget);
    // With the inner node reset, the camera's forward direction comes from its own tilt. The
    // stored look rotation must be built from that final direction, not from the one before the
    // intro.
    const engine::Vector3 fwd = inner->findInDescendants("Camera")->transform().forward();
    EXPECT_TRUE(mgrGame::mainCameraLookRot == engine::Quaternion::lookRotation(fwd));
    seconds(0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"B"}));  // newest first

    // A second touch changes nothing.
    mgrGame::bPlayerTouchStarted = false;
    // The flag is cleared and the node moved by hand, so a second intro would betray itself by
    // setting the flag again or pulling the node back to zero. The 0.6 s that follow are longer
    // than the intro.
    inner->transform().setLocalPosition({0, 1, 0});
    D::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_BEGIN);
    seconds(0.6f);
    EXPECT_FALSE(mgrGame::bPlayerTouchStarted);
    EXPECT_EQ(inner->transform().localPosition(), (engine::Vector3{0, 1, 0}));
}

TEST_F(PanelGameWorld, FirstTouchTurnsTheLightAndSlidesTheDecorationsAway) {
    makeCameraRig();
    engine::GameObject* lights = engine::GameObject::create("Lights");
    engine::GameObject* lightObj = engine::GameObject::create("DirectionalLight", lights);
    auto* light = lightObj->addComponent<engine::Light>();
    engine::GameObject* gameLight = engine::GameObject::create("DirectionalLight_game", lights);
    // This sibling's rotation is the target the main light has to reach; it differs from the
    // light's own, so the turn can be checked.
    gameLight->transform().setEulerAngles({60, -30, 0});
    Main::Inst->mainLight = engine::Ref<engine::Light>(light);
    PanelGame* p = open();
    const float top0 = p->imageDecoTop->y();
    const float bottom0 = p->imageDecoBottom->y();

    D::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_BEGIN);
    // The two decorations do not finish together. At 0.55 s the bottom one has gone its full 250
    // down (from 1100 to 1350, below a 1280 high screen), while the top one is still visible and
    // needs until 1.05 s at the latest for its 500 up.
    seconds(0.55f);
    EXPECT_TRUE(lightObj->transform().rotation() == gameLight->transform().rotation());
    EXPECT_FLOAT_EQ(p->imageDecoBottom->y(), bottom0 + 250);
    EXPECT_TRUE(p->imageDecoTop->visible());
    seconds(0.5f);
    EXPECT_FLOAT_EQ(p->imageDecoTop->y(), top0 - 500);
    EXPECT_FALSE(p->imageDecoTop->visible());
    EXPECT_FALSE(p->imageDecoBottom->visible());
}

TEST_F(PanelGameWorld, FirstTouchWithoutInnerCameraOnlyHidesTheOverlay) {
    // This object has no child named "MainCameraInner". The overlay still goes, but the intro
    // never starts, so the play flag stays off even after a full second.
    Main::Inst->mainCameraObject = engine::Ref<engine::GameObject>(engine::GameObject::create("bare"));
    PanelGame* p = open();
    D::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_BEGIN);
    EXPECT_FALSE(p->buttonStartGame->visible());
    seconds(1);
    EXPECT_FALSE(mgrGame::bPlayerTouchStarted);
}

TEST_F(PanelGameWorld, FirstTouchWithoutStageDoesNothing) {
    // The rig is complete here, so the missing stage alone must stop the touch. Unlike the case
    // without the inner camera, the overlay stays visible.
    makeCameraRig();
    ResLoader::OBJECT_CACHE[ResLoader::getObjectCacheKey(kStageKey, "")] = ResObject{"test", nullptr, 1};
    PanelGame* p = open();
    D::DispatchEventImm(BASE_MSG::MSG_JOY_STICKER_BEGIN);
    EXPECT_TRUE(p->buttonStartGame->visible());
    seconds(1);
    EXPECT_FALSE(mgrGame::bPlayerTouchStarted);
}

TEST_F(PanelGameWorld, DisposeEndsTheDragAndTheHandlers) {
    PanelGame* p = open();
    // The drag state is static in JoyStick and would outlive the panel, so dispose() has to end
    // it. The checks come before a frame runs: the reset belongs to the call itself.
    JoyStick::startDir({0, 0});
    JoyStick::moveDir({0, -40});
    ASSERT_TRUE(JoyStick::activeDir);
    p->dispose();
    EXPECT_FALSE(JoyStick::activeDir);
    EXPECT_EQ(JoyStick::worldDirection, engine::Vector3::zero());
    frames(1);
    D::DispatchEvent(BASE_MSG::MSG_RELOAD_STAGE);
    // Taken after the event is queued but before it is pumped, so this is still the stage that a
    // surviving handler would replace.
    engine::Ref<engine::GameObject> stageObj = mgrGame::currStageObject;
    frames(2);
    EXPECT_EQ(mgrGame::currStageObject.get(), stageObj.get());  // no handler left to reload
}
