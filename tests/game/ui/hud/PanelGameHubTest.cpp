// The HUD's hub functions and side buttons: the hub table, the remote switches, the
// recording step, every click and the dialog class it queues, the one-second refresh,
// the automatic interstitial, the camera zoom and the anchored layout.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>

#include "framework/Main.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/helpers/ObjExtentions.h"
#include "framework/view/Director.h"
#include "game/channel/ChannelWorld.h"
#include "game/channel/SdkBridge.h"
#include "game/channel/mgrAdv.h"
#include "game/channel/mgrSdk.h"
#include "game/channel/mgrVideoRecorder.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrDebug.h"
#include "game/state/mgrEffect.h"
#include "game/state/mgrMainRole.h"
#include "platform/engine/WallClock.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrSign.h"
#include "game/state/records/ItemInfo.h"
#include "game/ui/dialogs/PanelAdMainPropertyUpDialog.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelGameSpeedUpDialog.h"
#include "game/ui/dialogs/PanelInviteReward.h"
#include "game/ui/dialogs/PanelLaunchRewardDialog.h"
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "game/ui/dialogs/PanelSetting.h"
#include "game/ui/dialogs/PanelSign.h"
#include "game/ui/dialogs/PanelSkinNaiKe.h"
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"
#include "game/ui/dialogs/PanelTryToPlay.h"
#include "game/ui/DebugMenuHook.h"
#include "game/ui/hud/PanelGame.h"
#include "game/world/StageWorld.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Group.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UI.h"
#include "sdk/core/MavSdkMiddleware.h"

using D = MavEventDispatcher;

namespace colony::test {
namespace {

// Must match the prefab path of stage row 1 in kTables letter for letter. The raw string there
// can't refer to this constant, so change both together; SetUp caches the stage template under
// this key.
constexpr const char* kStageKey = "Assets/Game/res/stage/stage_test.prefab";

// Default rows that several tests count on. Level 3 lists enemy 7 twice, so two kills clear it,
// and 90 is the wait before the next level. Property 1 has levels 1 and 2 while property 2 has no
// row, which gives one test button a next level and the other none. Dress 305 is of type 1, the
// key under which it is later stored as owned. The ad row ties "PanelSetting" to the event
// "ad_int_auto" that the interstitial test expects.
const char* kTables = R"({
  "stage_db": {"1": {"id": "1", "pointId": 11, "prefab": "Assets/Game/res/stage/stage_test.prefab"}},
  "stage_level_db": {
    "3": {"id": "3", "stageId": "1", "enemyInfos": [7, 7], "toNextLevelTime": 90}
  },
  "cherry_dress_shape_db": {"305": {"id": "305", "type": 1, "name": "shark"}},
  "ad_banner_int_ui_db": {"PanelSetting": {"viewName": "PanelSetting", "intEventId": "ad_int_auto"}},
  "main_role_property_level_db": {
    "1": {"id": "1", "propertyType": 1, "level": 1},
    "2": {"id": "2", "propertyType": 1, "level": 2}
  }
})";

// Every hub node; the sign and zoom buttons with their controllers, the recording button
// with its three children, the enemy box as a group. The hub groups sit at the top corners.
const char* kMainPackage = R"({"name": "main", "items": [
  {"name": "PanelGame", "width": 720, "height": 1280, "children": [
    {"name": "cc_groupHubLeft", "type": "group"},
    {"name": "cc_groupHubRight", "type": "group"},
    {"name": "cc_groupEnemy", "type": "group"},
    {"name": "cc_groupNextStageLeftTime", "type": "group"},
    {"name": "cc_buttonStartGame", "type": "button", "x": 0, "y": 900, "width": 720, "height": 300},
    {"name": "cc_buttonSetting", "type": "button", "x": 20, "y": 120, "width": 100, "height": 100, "group": "cc_groupHubLeft"},
    {"name": "cc_buttonSign", "src": "SignButton", "x": 20, "y": 230, "group": "cc_groupHubLeft"},
    {"name": "cc_buttonCameraScale", "src": "ZoomButton", "x": 600, "y": 120, "group": "cc_groupHubRight"},
    {"name": "cc_buttonAntSupport", "type": "button", "x": 600, "y": 230, "width": 100, "height": 100, "group": "cc_groupHubRight"},
    {"name": "cc_buttonMainRoleSpeedUp", "type": "button", "x": 130, "y": 120, "width": 100, "height": 100},
    {"name": "cc_buttonMakeSpeedUp", "type": "button", "x": 130, "y": 230, "width": 100, "height": 100},
    {"name": "cc_buttonResearch", "type": "button", "x": 240, "y": 120, "width": 100, "height": 100},
    {"name": "cc_buttonBackHome", "type": "button", "x": 240, "y": 230, "width": 100, "height": 100},
    {"name": "cc_buttonTestAdSpeed", "type": "button", "x": 350, "y": 120, "width": 100, "height": 100},
    {"name": "cc_buttonTestAdCarry", "type": "button", "x": 350, "y": 230, "width": 100, "height": 100},
    {"name": "cc_buttonNaiKeSkin", "type": "button", "x": 460, "y": 120, "width": 100, "height": 100},
    {"name": "cc_buttonSuperAnt", "type": "button", "x": 460, "y": 230, "width": 100, "height": 100},
    {"name": "cc_buttonLaunchReward", "type": "button", "x": 20, "y": 400, "width": 80, "height": 80},
    {"name": "cc_buttonRanking", "type": "button", "x": 110, "y": 400, "width": 80, "height": 80},
    {"name": "cc_buttonAddDesktop", "type": "button", "x": 200, "y": 400, "width": 80, "height": 80},
    {"name": "cc_buttonShare", "type": "button", "x": 290, "y": 400, "width": 80, "height": 80},
    {"name": "cc_buttonRewardJump", "type": "button", "x": 380, "y": 400, "width": 80, "height": 80},
    {"name": "cc_buttonPrivacy", "type": "button", "x": 470, "y": 400, "width": 80, "height": 80},
    {"name": "cc_buttonPrivacy2", "type": "button", "x": 560, "y": 400, "width": 80, "height": 80},
    {"name": "cc_buttonLeisure", "type": "button", "x": 20, "y": 490, "width": 80, "height": 80},
    {"name": "cc_buttonVideoShare", "src": "VideoButton", "x": 110, "y": 490},
    {"name": "cc_buttonFavorite", "type": "button", "x": 200, "y": 490, "width": 80, "height": 80},
    {"name": "cc_buttonInviteReward", "type": "button", "x": 290, "y": 490, "width": 80, "height": 80},
    {"name": "cc_labelLeftEnemy", "type": "text", "x": 600, "y": 600, "width": 60, "height": 30, "group": "cc_groupEnemy"},
    {"name": "cc_labelLeftToNextStageTime", "type": "text", "x": 540, "y": 640, "width": 120, "height": 30,
     "group": "cc_groupNextStageLeftTime"},
    {"name": "cc_labelLevelCount", "type": "text", "x": 340, "y": 600, "width": 60, "height": 30},
    {"name": "cc_customManQuest", "type": "component", "x": 100, "y": 700, "width": 500, "height": 80}
  ]},
  {"name": "SignButton", "extends": "button", "width": 100, "height": 100,
   "controllers": [{"name": "badge", "pages": ["none", "due"], "selected": 0}]},
  {"name": "ZoomButton", "extends": "button", "width": 100, "height": 100,
   "controllers": [{"name": "c1", "pages": ["near", "far"], "selected": 0}]},
  {"name": "VideoButton", "extends": "button", "width": 80, "height": 80, "children": [
    {"name": "start", "type": "image"}, {"name": "videoing", "type": "image"}, {"name": "publish", "type": "image"}]},
  {"name": "PanelSuperRevivalDialog", "width": 600, "height": 600}
]})";

// The dialogs the clicks queue, each in its own package.
void addDialogPackages() {
    // Each pair is a package name and the one component it holds. The names are lookup keys and go
    // into the JSON as they stand, so an odd spelling such as "supoort" must not be corrected here
    // alone.
    const char* const packages[][2] = {
        {"setting", "PanelSetting"},   {"sign", "PanelSign"},
        {"toutiaoreward", "PanelLaunchRewardDialog"},
        {"research", "PanelResearchDialog"},
        {"itemGot", "PanelSkinNaiKe"}, {"supoort", "PanelAntSupportDialog"},
    };
    // The pieces join into, for example, {"name": "setting", "items": [{"name": "PanelSetting",
    // "width": 600, "height": 600}]}. Nothing is escaped, so a quote or backslash in a name would
    // break the JSON.
    for (const auto& p : packages)
        ui::Packages::addPackage(std::string(R"({"name": ")") + p[0] + R"(", "items": [{"name": ")" + p[1] +
                                     R"(", "width": 600, "height": 600}]})",
                                 "test", nullptr);
    // This package and the next hold several dialogs each, which the one-component loop above
    // can't express.
    ui::Packages::addPackage(
        R"({"name": "speedall", "items": [{"name": "PanelGameSpeedUpDialog", "width": 600, "height": 600},
                                          {"name": "PanelMainRoleSpeedUpDialog", "width": 600, "height": 600},
                                          {"name": "PanelAdMainPropertyUpDialog", "width": 600, "height": 600}]})",
        "test", nullptr);
    ui::Packages::addPackage(
        R"({"name": "channel", "items": [{"name": "PanelTryToPlay", "width": 600, "height": 600},
                                         {"name": "PanelInviteReward", "width": 600, "height": 600}]})",
        "test", nullptr);
}

// Fixture for all the hub tests. SetUp prepares tables, a scripted SDK backend, UI packages and a
// stage; a test then opens the panel, drives it through clicks, events, direct calls or simulated
// time, and reads the result from the panel's nodes, the backend, the log or the managers. Much of
// that state is static in the managers, so a test sets the values it depends on itself instead of
// trusting a default.
class HubWorld : public StageWorld {
protected:
    // The base fixture goes first because the rest builds on it. The backend is installed before
    // SdkBridge::init, and the screen size, packages and stage template are all in place before a
    // test calls open(). The screen has the same 720 by 1280 as the PanelGame component, so the
    // layout test has to choose another size to get an offset.
    void SetUp() override {
        StageWorld::SetUp();
        withTables(kTables);
        backend = std::make_shared<ScriptedBackend>();
        MavSdkMiddleware::setSdkBridge(backend);
        SdkBridge::init();
        engine::Screen::setSize(720, 1280);
        ui::Root::inst().applyScreenSize();
        // Drops whatever is registered as "main" before adding the hub layout under the same name,
        // so the panel is built from kMainPackage.
        ui::Packages::removePackage("main");
        ui::Packages::addPackage(kMainPackage, "test", nullptr);
        ui::Packages::addPackage(R"({"name":"load","items":[{"name":"PanelWait","width":720,"height":1280}]})",
                                 "test", nullptr);
        addDialogPackages();
        Director::init();
        cacheTemplate(kStageKey, stageTemplate({0, 0, -1.13f}));
    }
    // Undoes the setup in reverse: the bridge is process-wide, so it is cleared before the base
    // fixture goes down and the next test doesn't start with this test's backend.
    void TearDown() override {
        MavSdkMiddleware::setSdkBridge(nullptr);
        StageWorld::TearDown();
    }

    // Runs one frame before handing the panel back, so work put off to the next frame has had its
    // chance. The Director manages the panel; tests use the raw pointer and don't delete it.
    PanelGame* open() {
        PanelGame* p = Director::openPanelByWait<PanelGame>();
        frames(1);
        return p;
    }
    // The rig of the boot scene: rig, "MainCameraInner", the camera (the zoom node).
    engine::GameObject* makeCameraRig() {
        // Call this before open(), as the zoom test does. The returned object is the innermost of
        // the three, the one whose local position the zoom changes.
        engine::GameObject* rig = engine::GameObject::create("MainCameraRig");
        engine::GameObject* inner = engine::GameObject::create("MainCameraInner", rig);
        engine::GameObject* cam = engine::GameObject::create("Camera", inner);
        // The offset and the 45 degree pitch are deliberate: the forward axis then has both a y
        // and a z part, so a zoom that moved along plain z would end in the wrong place and fail
        // the position check.
        cam->transform().setLocalPosition({0, 10, -10});
        cam->transform().setLocalEulerAngles({45, 0, 0});
        cam->addComponent<engine::Camera>();
        Main::Inst->mainCameraObject = engine::Ref<engine::GameObject>(rig);
        return cam;
    }
    // The dialog of type T the click opened (the queue opens it at once when it is
    // empty); closes it so the next click's dialog opens too.
    template <class T>
    bool takeQueued(std::any* context = nullptr) {
        // Returns false when no panel of type T is open, so the same helper also serves to show
        // that a click opened nothing.
        T* p = Director::findPanel<T>();
        if (!p) return false;
        // Copied out before closing, because the panel and its context may be gone afterwards.
        // Callers can then go on using the copy, including a callback stored in it.
        if (context) *context = p->context;
        Director::closePanel(p);
        frames(2);
        return true;
    }
    // Static so that the lambdas in the case tables can call it without capturing the fixture.
    static void setItem(const std::string& id, int64_t n) { mItem::Inst->setItem(id, n); }

    // Shared with the SDK middleware for the length of a test. It records the requests the game
    // sends, which tests read by command path through sent() or as a whole through requests.
    std::shared_ptr<ScriptedBackend> backend;
};

// ---- hub table ----

TEST_F(HubWorld, WithoutRowsEveryHubFunctionShowsEvenBeforeItsOwnRules) {
    // The table exists but is empty, so no function has a row that could hide it.
    withTables(R"({"hub_func_open_db": {}})");
    PanelGame* p = open();
    // Functions 2, 10 and 11 have rules of their own besides their rows, resting on these two
    // flags. Both must be off here, or the loop below would not show that a function without a row
    // skips those rules too.
    ASSERT_FALSE(mgrGame::bPlayerTouchStarted);
    ASSERT_FALSE(mgrDebug::bUnlockAllStage);
    for (int v = 1; v <= 14; ++v) EXPECT_TRUE(p->canShowHubFunc(v)) << v;
    EXPECT_TRUE(p->buttonCameraScale->visible());
    EXPECT_TRUE(p->buttonTestAdCarry->visible());
    EXPECT_TRUE(p->buttonSuperAnt->visible());
}

TEST_F(HubWorld, EachRowConditionFailingInTurnHidesTheFunction) {
    // Rows 4 to 8, 12 and 13 carry one condition each, so a hidden function points to exactly one
    // cause. Rows 2, 9, 10, 11 and 14 carry none and leave only the function's own rule. The main
    // guide row in stage_guide_db is needed as well: with no main guides, "all stage guides
    // completed" counts as met and function 4 would show from the start.
    withTables(R"({"hub_func_open_db": {
      "3": {"id": "3"},
      "4": {"id": "4", "bStageGuideCompleted": true},
      "5": {"id": "5", "cameraGuideCarryBuildingId": 8003},
      "6": {"id": "6", "preCompleteStageGuideId": 2},
      "7": {"id": "7", "preCompleteUIGuideId": 7},
      "8": {"id": "8", "unlockedBuildingId": 8004},
      "13": {"id": "13", "muteOwnSkinId": 305},
      "12": {"id": "12", "ownItemIdInfo": [2, 500]},
      "2": {"id": "2"}, "9": {"id": "9"}, "10": {"id": "10"}, "11": {"id": "11"}, "14": {"id": "14"}
    }, "stage_guide_db": {"1": {"id": "1", "bMainGuide": true}}})");
    PanelGame* p = open();
    // One short of the 500 that row 12 asks for, so its case starts out hidden.
    setItem("2", 499);
    struct Case {
        int v;
        std::function<void()> open;
    };
    // Each lambda meets the condition of its own function and nothing is undone afterwards, so the
    // state piles up from case to case. Each function must still be hidden when its turn comes,
    // which also shows that the earlier conditions don't open it. Function 11 has no case since
    // the debug flag set for 10 opens it too; it is checked after the loop.
    const Case cases[] = {
        {4, [] { mgrGame::currSaveInfo.bAllStageGuideCompleted = true; }},
        {5, [] { mgrBuilding::currSaveInfo.guideUnlockedBuildingCarryDict["8003"] = true; }},
        {6, [] { mgrGame::currSaveInfo.completedStageGuideDict["2"] = true; }},
        {7, [] { mgrGuide::currSaveInfo.finishedGuideIds["7"] = "7"; }},
        {8, [] { mgrBuilding::currSaveInfo.unlockedBuildingIdDict["8004"] = true; }},
        {12, [] { setItem("2", 500); }},
        {2, [] { mgrGame::bPlayerTouchStarted = true; }},
        {10, [] { mgrDebug::bUnlockAllStage = true; }},
        {14, [] { setItem("554", 1); }},
    };
    EXPECT_TRUE(p->canShowHubFunc(3));  // a row with every condition unset
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_FALSE(p->canShowHubFunc(c.v));
        c.open();
        EXPECT_TRUE(p->canShowHubFunc(c.v));
    }
    EXPECT_TRUE(p->canShowHubFunc(11));  // the debug flag opened both test buttons
    EXPECT_FALSE(p->canShowHubFunc(9));  // no research of the back-home effect

    // {2, 500}: shown at 500 coins, hidden at 499.
    setItem("2", 499);
    EXPECT_FALSE(p->canShowHubFunc(12));

    // The dress not owned shows the function; owning it hides it.
    EXPECT_TRUE(p->canShowHubFunc(13));
    // The owned dresses are kept as lists under the dress type: "1" is the type of dress 305 in
    // kTables. This condition works the other way round from the others, as meeting it hides the
    // function.
    mgrCherryTree::currSaveInfo.ownedDressType2AllIdsDict["1"] = {"305"};
    EXPECT_FALSE(p->canShowHubFunc(13));

    // adaptHubFunc applies the rule to each node, only when called.
    p->adaptHubFunc();
    EXPECT_FALSE(p->buttonNaiKeSkin->visible());
    EXPECT_TRUE(p->buttonMakeSpeedUp->visible());
    // From here the rule would show function 13 again, yet its button keeps the old state until an
    // event makes the panel apply the rules anew.
    mgrCherryTree::currSaveInfo.ownedDressType2AllIdsDict.clear();
    EXPECT_FALSE(p->buttonNaiKeSkin->visible());
    // DispatchEvent is given a frame before its effect is checked, whereas the side button test
    // checks right after DispatchEventImm.
    D::DispatchEvent(BASE_MSG::MSG_DRESS_TYPE_USING_DRESS_CHANGED);
    frames(1);
    EXPECT_TRUE(p->buttonNaiKeSkin->visible());
}

TEST_F(HubWorld, TheHubIsReEvaluatedOnlyAtItsEvents) {
    // One function with one condition that can be switched both ways, so its button shows whether
    // an event led to a new evaluation.
    withTables(R"({"hub_func_open_db": {"13": {"id": "13", "ownItemIdInfo": [2, 500]}}})");
    PanelGame* p = open();
    ASSERT_FALSE(p->buttonNaiKeSkin->visible());
    const char* const events[] = {BASE_MSG::MSG_UNLOCK_NEW_BUIDING,
                                  BASE_MSG::MSG_STAGE_GUIDE_COMPLETE,
                                  BASE_MSG::MSG_All_STAGE_GUIDE_COMPLETE,
                                  BASE_MSG::MSG_CAMERA_GUIDE_BUILDING_UNLOCK_CARRY_COMPLETED,
                                  BASE_MSG::MSG_PANEL_SIGN_CLOSED,
                                  BASE_MSG::MSG_DRESS_TYPE_USING_DRESS_CHANGED};
    bool enough = false;
    for (const char* e : events) {
        SCOPED_TRACE(e);
        // The wanted state flips with each event: the first raises the coins to 500 and must show
        // the button, the second lowers them to 499 and must hide it, and so on. An event the
        // panel doesn't handle would leave the button in the old state and fail under its own name
        // in the trace.
        enough = !enough;
        setItem("2", enough ? 500 : 499);  // an item change alone changes nothing
        frames(1);
        // The old state is the opposite of the wanted one, so this fails if the item change or the
        // passing frame refreshed the hub without the event.
        EXPECT_EQ(p->buttonNaiKeSkin->visible(), !enough);
        D::DispatchEventImm(e);
        frames(1);
        EXPECT_EQ(p->buttonNaiKeSkin->visible(), enough);
    }
}

TEST_F(HubWorld, OwnItemListsOfFewerThanTwoEntriesCountAsUnset) {
    // [2] names an item but no amount, and [] names nothing.
    withTables(R"({"hub_func_open_db": {"7": {"id": "7", "ownItemIdInfo": [2]}, "8": {"id": "8", "ownItemIdInfo": []}}})");
    PanelGame* p = open();
    // With none of the item owned, a list that was still applied with some positive amount would
    // hide the function.
    setItem("2", 0);
    EXPECT_TRUE(p->canShowHubFunc(7));
    EXPECT_TRUE(p->canShowHubFunc(8));
}

TEST_F(HubWorld, RowsNamingUnknownThingsHideTheFunctionAndAreLoggedOnce) {
    // One row for each kind of reference: building, UI guide, item and stage guide. An id that
    // can't be found counts as a condition not met, so a mistake in the table hides the function
    // instead of showing it too early.
    withTables(R"({"hub_func_open_db": {
      "5": {"id": "5", "unlockedBuildingId": 99999},
      "6": {"id": "6", "preCompleteUIGuideId": 4242},
      "7": {"id": "7", "ownItemIdInfo": [987654, 1]},
      "8": {"id": "8", "preCompleteStageGuideId": 777}
    }})");
    PanelGame* p = open();
    // Together with the evaluation at opening and the direct queries below, each row is looked at
    // several times, yet the counts at the end allow one log line per row.
    for (int i = 0; i < 3; ++i) p->adaptHubFunc();
    for (int v : {5, 6, 7, 8}) EXPECT_FALSE(p->canShowHubFunc(v)) << v;
    EXPECT_FALSE(p->buttonAntSupport->visible());
    EXPECT_TRUE(p->buttonSetting->visible());
    EXPECT_EQ(log->count("hub_func_open_db row 5 names unknown building 99999"), 1);
    EXPECT_EQ(log->count("hub_func_open_db row 6 names unknown UI guide 4242"), 1);
    EXPECT_EQ(log->count("hub_func_open_db row 7 names unknown item 987654"), 1);
    EXPECT_EQ(log->count("hub_func_open_db row 8 names unknown stage guide 777"), 1);
}

TEST_F(HubWorld, AHubNodeThePackageLacksIsLoggedOnceAndTheOthersAreSet) {
    // Unlike the earlier test, stage_guide_db is empty here, so the condition in row 3 is met
    // although no guide was ever completed.
    withTables(R"({"hub_func_open_db": {"3": {"id": "3", "bStageGuideCompleted": true}}, "stage_guide_db": {}})");
    PanelGame* p = open();
    p->adaptHubFunc();
    p->adaptHubFunc();
    // cc_customManQuest is a plain component, so the quest strip binds as null.
    EXPECT_EQ(log->count("PanelGame: no node for hub functions 4"), 1);
    EXPECT_TRUE(p->buttonSign->visible());  // all stage guides completed (no main guide rows)
    EXPECT_TRUE(p->buttonSetting->visible());
}

// ---- side buttons ----

TEST_F(HubWorld, SideButtonsFollowTheRemoteFieldsTheShortcutAndTheRecorder) {
    using T = db::tez_db;
    // The table is built before the panel is opened, so the node is reached through a function
    // that takes the panel, not through a stored pointer.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<ui::Button*(PanelGame*)> node;
    };
    // Each case turns on one switch and leaves it on. Reward jump is read from the last of ten
    // entries, index 9, of some_function. The recorder needs two settings at once: support for
    // sharing recordings and the user's own choice to record.
    const Case cases[] = {
        {"launch reward", [] { T::isSupportLaunchReward = true; }, [](PanelGame* p) { return p->buttonLaunchReward.get(); }},
        {"add desktop", [] { T::isSupportInstallShortcut = true; }, [](PanelGame* p) { return p->buttonAddDesktop.get(); }},
        {"share", [] { T::isShareEnabled = true; }, [](PanelGame* p) { return p->buttonShare.get(); }},
        {"reward jump", [] { T::some_function = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}; },
         [](PanelGame* p) { return p->buttonRewardJump.get(); }},
        {"advanced setting", [] { T::b_advanced_setting = 1; }, [](PanelGame* p) { return p->buttonPrivacy.get(); }},
        {"leisure", [] { T::isJumpLeisureEnabled = true; }, [](PanelGame* p) { return p->buttonLeisure.get(); }},
        {"recorder", [] {
             T::isSupportRecordShare = true;
             mgrVideoRecorder::setUserOpenVideoRecord(true);
         },
         [](PanelGame* p) { return p->buttonVideoShare.get(); }},
        {"favourite", [] { T::isSupportFavoriteGuide = true; }, [](PanelGame* p) { return p->buttonFavorite.get(); }},
        {"invitation", [] { T::b_invaite_reward = 1; }, [](PanelGame* p) { return p->buttonInviteReward.get(); }},
    };
    // Switched off before opening so that the recorder button starts hidden and its case has
    // something to turn on.
    mgrVideoRecorder::setUserOpenVideoRecord(false);
    PanelGame* p = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.node(p), nullptr);
        // Checked with the switches of all earlier cases still on, so it also catches a button
        // that follows another one's switch.
        EXPECT_FALSE(c.node(p)->visible());
        c.set();
        // Changing a field does nothing to the buttons by itself; they are set when this runs.
        p->updateButtonState();
        EXPECT_TRUE(c.node(p)->visible());
    }
    T::isSupportHeadlineImRank = true;
    p->updateButtonState();
    EXPECT_FALSE(p->buttonRanking->visible());  // never shown

    // An installed shortcut hides the button (event 6 sets it alone; 7 re-runs the state).
    FileRecord::setData(mgrSdk::RECORD_INSTALL_SHORTCUT, "1");
    D::DispatchEventImm(BASE_MSG::SDK_GET_SHORTCUT_STATE_SUC);
    EXPECT_FALSE(p->buttonAddDesktop->visible());
    // A favourite that succeeded hides its button.
    mgrGame::currSaveInfo.bAddFavoriteSuccess = true;
    // The event concerns the shortcut, yet the favourite button reacts, because the state of all
    // side buttons is worked out again. The share button, whose switch is still on, must come
    // through unchanged.
    D::DispatchEventImm(BASE_MSG::SDK_INSTALL_SHORTCUT_SUC);
    EXPECT_FALSE(p->buttonFavorite->visible());
    EXPECT_TRUE(p->buttonShare->visible());
}

TEST_F(HubWorld, TheRecordingStepMovesThroughTheStatusesAndRefusesShortRecordings) {
    db::tez_db::isSupportRecordShare = true;
    mgrVideoRecorder::setUserOpenVideoRecord(true);
    // Starts collecting tip events now, so that eventsOf at the end can count those raised by the
    // clicks.
    watch({BASE_MSG::UI_SHOW_TIP});
    PanelGame* p = open();
    // Joins the names of all visible children, so a comparison with a single name also proves the
    // other two hidden; two at once would give, say, "startvideoing".
    auto shown = [p] {
        std::string s;
        for (const char* c : {"start", "videoing", "publish"})
            if (p->buttonVideoShare->getChild(c)->visible()) s += c;
        return s;
    };
    using S = mgrVideoRecorder::RECORD_STATUS;
    ASSERT_EQ(mgrVideoRecorder::recordStatus, S::PRE_RECORD);
    EXPECT_EQ(shown(), "start");

    p->on_click_buttonVideoShare();  // ready: starts
    EXPECT_EQ(mgrVideoRecorder::recordStatus, S::RECORDING);
    EXPECT_EQ(shown(), "videoing");

    // The length is set by hand instead of letting time pass. 4 and 5 lie on either side of the
    // limit: 5 seconds is the shortest recording accepted.
    mgrVideoRecorder::lastRecordVideoTime = 4;
    p->on_click_buttonVideoShare();  // too short: keeps recording
    EXPECT_EQ(mgrVideoRecorder::recordStatus, S::RECORDING);
    EXPECT_EQ(shown(), "videoing");

    mgrVideoRecorder::lastRecordVideoTime = 5;
    p->on_click_buttonVideoShare();  // long enough: stops
    EXPECT_EQ(mgrVideoRecorder::recordStatus, S::RECORD_FINISH);
    EXPECT_EQ(shown(), "publish");

    p->on_click_buttonVideoShare();  // shares
    EXPECT_EQ(backend->sent("/c/shareGameVideo").size(), 1u);

    // Status and length are forced back, so this step doesn't depend on what the share before it
    // left behind.
    mgrVideoRecorder::recordStatus = S::RECORD_FINISH;
    mgrVideoRecorder::lastRecordVideoTime = 2;
    p->on_click_buttonVideoShare();  // sharing too early: back to ready
    EXPECT_EQ(mgrVideoRecorder::recordStatus, S::PRE_RECORD);
    EXPECT_EQ(shown(), "start");

    auto tips = eventsOf(BASE_MSG::UI_SHOW_TIP);
    // One tip from the attempt to stop at 4 seconds and one from the attempt to share at 2. The
    // text says the recording is shorter than 5 seconds.
    ASSERT_EQ(tips.size(), 2u);
    for (const auto& t : tips) EXPECT_EQ(textOf(t.payload), "录屏时长不足5秒");

    // The recorder's own event re-reads the status.
    mgrVideoRecorder::recordStatus = S::RECORDING;
    D::DispatchEvent(BASE_MSG::VIDEO_RECORDER_ACTION_CHANGED);
    frames(1);
    EXPECT_EQ(shown(), "videoing");
}

// ---- clicks ----

TEST_F(HubWorld, EachHubButtonQueuesItsDialog) {
    PanelGame* p = open();
    struct Case {
        const char* node;
        std::function<bool()> queued;
    };
    // The lambdas capture the fixture because takeQueued is a member. Each one closes the dialog
    // it finds, which leaves the queue free for the next case.
    const Case cases[] = {
        {"cc_buttonSign", [this] { return takeQueued<PanelSign>(); }},
        {"cc_buttonRewardJump", [this] { return takeQueued<PanelTryToPlay>(); }},
        {"cc_buttonLaunchReward", [this] { return takeQueued<PanelLaunchRewardDialog>(); }},
        {"cc_buttonMakeSpeedUp", [this] { return takeQueued<PanelGameSpeedUpDialog>(); }},
        {"cc_buttonMainRoleSpeedUp", [this] { return takeQueued<PanelMainRoleSpeedUpDialog>(); }},
        {"cc_buttonInviteReward", [this] { return takeQueued<PanelInviteReward>(); }},
        {"cc_buttonResearch", [this] { return takeQueued<PanelResearchDialog>(); }},
        {"cc_buttonNaiKeSkin", [this] { return takeQueued<PanelSkinNaiKe>(); }},
        {"cc_buttonSetting", [this] { return takeQueued<PanelSetting>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        ui::Node* n = p->getResNode()->getChild(c.node);
        ASSERT_NE(n, nullptr);
        // Some of these buttons are hidden while their remote switch is off, so each is shown
        // before it is clicked.
        n->setVisible(true);
        // Goes through the node's click event, not the handler method as most later tests do, so
        // the binding between node and handler is covered too.
        n->dispatch(ui::EventType::Click);
        frames(2);
        EXPECT_TRUE(c.queued());
    }
    EXPECT_TRUE(log->contains("---> on_click_buttonSign"));
    EXPECT_TRUE(log->contains("---> on_click_buttonResearch"));
    EXPECT_FALSE(log->contains("---> on_click_buttonRewardJump"));  // no log for this one
}

TEST_F(HubWorld, AntSupportCarriesTheGrandfatherReward) {
    PanelGame* p = open();
    // Worked out before the click from the same game state the handler will see, so both should
    // arrive at the same item and count.
    const ItemInfo expected = mgrGame::genGrandfatherAdReward(1);
    p->on_click_buttonAntSupport();
    frames(2);
    std::any ctx;
    ASSERT_TRUE(takeQueued<PanelAntSupportDialog>(&ctx));
    // The pointer form of any_cast gives null on a wrong type instead of throwing, so a changed
    // context type is reported by the ASSERT.
    const auto* reward = std::any_cast<ItemInfo>(&ctx);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->itemId, expected.itemId);
    EXPECT_EQ(reward->count, expected.count);
}

TEST_F(HubWorld, TheSuperAntCallbackRestoresFullHitPointsAndClearsTheCoolDownOnlyWhenEarned) {
    PanelGame* p = open();
    playerScript* a = mgrGame::currStageBase->mainRoleScript.get();
    ASSERT_NE(a, nullptr);
    p->on_click_buttonSuperAnt();
    frames(2);
    std::any ctx;
    ASSERT_TRUE(takeQueued<PanelSuperRevivalDialog>(&ctx));
    // Points into ctx, the test's own copy, so the callback can still be called after the dialog
    // has closed.
    const auto* c = std::any_cast<PanelSuperRevivalDialogContext>(&ctx);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->bHub);
    ASSERT_TRUE(c->callback);

    setItem("512", 30);
    // One hit point and 30 of item 512, the cool-down, make both effects of the callback visible:
    // false must leave 1 and 30, true must give full hit points and 0.
    a->_currHp = 1;
    c->callback(false);
    EXPECT_EQ(mItem::Inst->getItemAmount("512"), 30);
    EXPECT_EQ(a->currHp(), 1);
    c->callback(true);
    EXPECT_EQ(mItem::Inst->getItemAmount("512"), 0);
    // Guards the next check: with a total of 1 the hit points would already be full and equality
    // would prove nothing.
    EXPECT_GT(a->totalHp(), 1);
    EXPECT_EQ(a->currHp(), a->totalHp());

    setItem("512", 30);
    // Leaves the callback without a stage. Item 512 staying at 30 shows that the cool-down is not
    // cleared either when there is no ant to heal. The raw pointer a is not used after this.
    mgrGame::currStageBase.reset();
    c->callback(true);  // no stage: nothing
    EXPECT_EQ(mItem::Inst->getItemAmount("512"), 30);
}

TEST_F(HubWorld, TestButtonsAskOnlyWhenANextLevelExists) {
    db::tez_db::b_auto_pop_main_role_carry_speed_ad = 1;
    mgrBuilding::currSaveInfo.unlockedBuildingIdDict[std::to_string(mgrMainRole::SUPER_UP_REQUIRED_BUILDING_ID)] = true;
    PanelGame* p = open();
    // Carry (property 1) has a next level; speed (property 2) has none.
    ASSERT_NE(mgrMainRole::getNextPropertyLevelData("1"), nullptr);
    // Follows from kTables, whose property rows are all of type 1. If a row for property 2 is
    // added there, this stops the test before the speed click is judged wrongly.
    ASSERT_EQ(mgrMainRole::getNextPropertyLevelData("2"), nullptr);
    p->on_click_buttonTestAdSpeed();
    EXPECT_TRUE(log->contains("---> on_click_buttonTestAdSpeed"));
    frames(2);
    EXPECT_FALSE(takeQueued<PanelAdMainPropertyUpDialog>());
    p->on_click_buttonTestAdCarry();
    frames(2);
    std::any ctx;
    ASSERT_TRUE(takeQueued<PanelAdMainPropertyUpDialog>(&ctx));
    ASSERT_NE(std::any_cast<PanelAdMainPropertyUpDialogContext>(&ctx), nullptr);
    // The context names the property to raise, so this tells the carry dialog from one opened for
    // speed.
    EXPECT_EQ(std::any_cast<PanelAdMainPropertyUpDialogContext>(&ctx)->propertyId, 1);
}

TEST_F(HubWorld, TheSettingsButtonOpensTheDebugMenuOnlyThroughTheHook) {
    PanelGame* p = open();
    // The switch alone is not enough: with no hook installed the click falls back to the settings
    // dialog.
    db::tez_db::b_click_setting_show_debug = 1;
    p->on_click_buttonSetting();  // no developer tools: the settings dialog
    frames(2);
    EXPECT_TRUE(takeQueued<PanelSetting>());

    int debugOpens = 0;
    // The lambda counts its calls and returns true, since the count is at least 1 after the
    // increment. True tells the settings button that the menu was opened, so it queues no settings
    // dialog.
    DebugMenuHook::install([&debugOpens] { return ++debugOpens > 0; });
    p->on_click_buttonSetting();
    p->on_click_buttonSetting();
    frames(2);
    // The hook holds a reference to the local debugOpens and is installed globally, so it has to
    // be removed before this test returns.
    DebugMenuHook::install(nullptr);
    EXPECT_EQ(debugOpens, 2);
    EXPECT_EQ(Director::findPanel<PanelSetting>(), nullptr);

    db::tez_db::b_click_setting_show_debug = 0;
    p->on_click_buttonSetting();
    frames(2);
    EXPECT_EQ(debugOpens, 2);
    EXPECT_TRUE(takeQueued<PanelSetting>());
}

TEST_F(HubWorld, ChannelClicksSendTheirCommands) {
    PanelGame* p = open();
    p->on_click_buttonAddDesktop();
    p->on_click_buttonShare();
    p->on_click_buttonFavorite();
    p->on_click_buttonRanking();  // not supported: nothing
    EXPECT_EQ(backend->sent("/c/installShortcut").size(), 1u);
    ASSERT_EQ(backend->sent("/c/openShare").size(), 1u);
    EXPECT_EQ(backend->sent("/c/openShare")[0]["data"].value("userData", ""), "none");
    EXPECT_EQ(backend->sent("/c/addGameToMyFavorite").size(), 1u);
    // The ranking request is checked by the total number of requests, not by a command path: none
    // with the switch off, exactly one with it on.
    const size_t before = backend->requests.size();
    db::tez_db::isSupportHeadlineImRank = true;
    p->on_click_buttonRanking();
    EXPECT_EQ(backend->requests.size(), before + 1);
    EXPECT_FALSE(log->contains("---> on_click_buttonAddDesktop"));

    // A shortcut reply that never comes leaves the button as it was.
    db::tez_db::isSupportInstallShortcut = true;
    p->updateButtonState();
    p->on_click_buttonAddDesktop();
    seconds(3);
    EXPECT_TRUE(p->buttonAddDesktop->visible());
}

TEST_F(HubWorld, BackHomeSendsTheMainAntHome) {
    PanelGame* p = open();
    playerScript* a = mgrGame::currStageBase->mainRoleScript.get();
    ASSERT_NE(a, nullptr);
    p->on_click_buttonBackHome();
    EXPECT_TRUE(log->contains("---> on_click_buttonBackHome"));
    mgrGame::currStageBase.reset();
    p->on_click_buttonBackHome();  // no stage: nothing, no crash
}

TEST_F(HubWorld, StartButtonHidesItselfAndTheLaunchRewardResultShinesItsButton) {
    PanelGame* p = open();
    p->on_click_buttonStartGame();
    EXPECT_FALSE(p->buttonStartGame->visible());
    D::DispatchEvent(BASE_MSG::SDK_LAUNCH_REWARD_RESULT);
    frames(1);
    // The effect registry is keyed by node id, so a count of 1 for this id means that this very
    // button shines.
    EXPECT_EQ(mgrEffect::shineKevNodeDict.count(p->buttonLaunchReward->id()), 1u);
}

// ---- one-second refresh ----

TEST_F(HubWorld, TheRefreshShowsTheLevelTheEnemiesAndTheCountdown) {
    PanelGame* p = open();
    // Level ids count from 0 and the label from 1, so id 3 reads "4" and, further down, id 0 reads
    // "1".
    mgrGame::setCurrLevelId(3);
    frames(1);
    // The extra tenth carries the clock clearly past the one-second mark despite rounding in the
    // frame steps. The 1.0 steps that follow keep this lead, so each one crosses one more refresh.
    seconds(1.1f);
    EXPECT_EQ(p->labelLevelCount->text(), "4");
    EXPECT_EQ(p->labelLeftEnemy->text(), "2");
    EXPECT_TRUE(p->groupEnemy->visible());
    EXPECT_FALSE(p->groupNextStageLeftTime->visible());

    // Each kill takes off one of the two entries in [7, 7], so the label goes from 2 to 1, and
    // after the second kill the enemy box disappears.
    mgrGame::addKilledEnemy("7");
    seconds(1.0f);
    EXPECT_EQ(p->labelLeftEnemy->text(), "1");
    mgrGame::addKilledEnemy("7");
    // The countdown runs from the moment the last enemy fell. With the level cleared, the label
    // already names the next one: id 3 reads "5" instead of "4".
    mgrGame::currSaveInfo.lastKilledAllLevelEnemyTimeDict["3"] = Tools::nowSecond();
    seconds(1.0f);
    EXPECT_EQ(p->labelLevelCount->text(), "5");
    EXPECT_FALSE(p->groupEnemy->visible());
    EXPECT_TRUE(p->groupNextStageLeftTime->visible());
    EXPECT_EQ(p->labelLeftToNextStageTime->text(), Tools::formatTime(mgrGame::getLeftToNextStageTime(), false));

    // Nothing moves while a dialog holds the time scale at 0.
    mgrGame::setCurrLevelId(0);
    engine::Time::setTimeScale(0);
    seconds(3);
    EXPECT_EQ(p->labelLevelCount->text(), "5");
    engine::Time::setTimeScale(1);
    seconds(1.1f);
    EXPECT_EQ(p->labelLevelCount->text(), "1");
}

TEST_F(HubWorld, TheSignBadgeWaitsWhileTheSignButtonIsHidden) {
    // One reward row is enough for containNormalSign to hold, which the badge depends on.
    withTables(R"({"sign_db": {"1": {"id": "1", "rewardItemId": "2", "rewardCount": 10}}})");
    PanelGame* p = open();
    ASSERT_TRUE(mgrSign::containNormalSign());
    ui::Controller* badge = p->buttonSign->getController("badge");
    ASSERT_NE(badge, nullptr);
    p->buttonSign->setVisible(false);
    // Put back by hand, because a refresh during opening may already have raised the badge. The
    // refresh is then called directly, so no time has to pass: page 0 must stay while the button
    // is hidden, and page 1, "due", must come once it shows.
    badge->setSelectedIndex(0);
    p->refreshOneSecTimer(0);
    EXPECT_EQ(badge->selectedIndex(), 0);
    p->buttonSign->setVisible(true);
    p->refreshOneSecTimer(0);
    EXPECT_EQ(badge->selectedIndex(), 1);
}

// ---- automatic interstitial ----

TEST_F(HubWorld, TheAutomaticInterstitialFollowsItsSwitchDelayIntervalAndTheGuideRule) {
    PanelGame* p = open();
    // Emptied so that ads dispatched while the panel opened don't count. No frames run from here
    // on, so the panel's own refresh adds no attempts between the calls made by hand.
    mgrAdv::dispatched.clear();
    // Time of the last attempt in seconds, 0 for none yet. It moves on even when no ad is played,
    // so the tests read it together with mgrAdv::dispatched.
    auto attempts = [p] { return p->lastShowAutoPopIntTime; };
    struct Case {
        const char* what;
        std::vector<int32_t> info;
        bool runs;
    };
    // The list counts only with three entries, of which the first is exactly 1: {1, 0} is switched
    // on but too short, and {2, 0, 0} is long enough but not switched on.
    const Case off[] = {
        {"empty", {}, false}, {"two entries", {1, 0}, false}, {"switch 0", {0, 0, 0}, false}, {"switch 2", {2, 0, 0}, false}};
    for (const auto& c : off) {
        SCOPED_TRACE(c.what);
        db::tez_db::custom_auto_pop_int_info = c.info;
        p->startGameTime = 0;
        // With a valid list the first call would start the clock and the second would attempt.
        // Both times staying at 0 after three calls shows that the list is refused before the
        // clock starts.
        for (int i = 0; i < 3; ++i) p->tryShowAutoPopInt();
        EXPECT_EQ(p->startGameTime, 0);
        EXPECT_EQ(attempts(), 0);
    }

    // {1, 0, 0}: the first call only starts the clock, then every call attempts.
    db::tez_db::custom_auto_pop_int_info = {1, 0, 0};
    p->tryShowAutoPopInt();
    EXPECT_EQ(p->startGameTime, Tools::nowSecond());
    EXPECT_EQ(attempts(), 0);
    p->tryShowAutoPopInt();
    EXPECT_EQ(attempts(), Tools::nowSecond());
    ASSERT_FALSE(mgrAdv::dispatched.empty());
    EXPECT_EQ(mgrAdv::dispatched.back().advName, "ad_int_auto");

    // {1, 60, 120}: wall-clock seconds from the first refresh.
    db::tez_db::custom_auto_pop_int_info = {1, 60, 120};
    p->startGameTime = 0;
    p->lastShowAutoPopIntTime = 0;
    p->tryShowAutoPopInt();
    const int64_t t0 = p->startGameTime;
    // The delay of 60 seconds is reached inclusively: nothing at 59, the first attempt at exactly
    // 60.
    engine::WallClock::advanceSeconds(59);
    p->tryShowAutoPopInt();
    EXPECT_EQ(attempts(), 0);
    engine::WallClock::advanceSeconds(1);
    p->tryShowAutoPopInt();
    EXPECT_EQ(attempts(), t0 + 60);
    // A guide running with b_inst_in_guide 0 blocks the attempt but it still counts.
    db::tez_db::b_inst_in_guide = 0;
    mgrGuide::curExecutingGuideId = "1";
    mgrAdv::dispatched.clear();
    // The interval counts from the last attempt at t0 + 60. After 119 more seconds it is one
    // short; the next second brings t0 + 180, which is recorded as an attempt although the guide
    // keeps the ad from playing.
    engine::WallClock::advanceSeconds(119);
    p->tryShowAutoPopInt();
    EXPECT_EQ(attempts(), t0 + 60);
    engine::WallClock::advanceSeconds(1);
    p->tryShowAutoPopInt();
    EXPECT_EQ(attempts(), t0 + 180);
    EXPECT_TRUE(mgrAdv::dispatched.empty());
    // Now t0 + 240, only 60 seconds after the blocked attempt, so that attempt has used up its
    // interval like any other.
    engine::WallClock::advanceSeconds(60);
    p->tryShowAutoPopInt();
    EXPECT_EQ(attempts(), t0 + 180);  // the next attempt waits another 120 s
    db::tez_db::b_inst_in_guide = 1;  // allowed in guides
    // Reaches t0 + 300, a full 120 seconds after t0 + 180. The guide is still running, so the one
    // ad dispatched here comes from the changed switch.
    engine::WallClock::advanceSeconds(60);
    p->tryShowAutoPopInt();
    EXPECT_EQ(mgrAdv::dispatched.size(), 1u);
    // Static state, so the running guide is ended here; left set, it could also be taken for the
    // reason why the last step plays nothing.
    mgrGuide::curExecutingGuideId.clear();

    // Without a "PanelSetting" row the attempt counts and plays nothing.
    withTables(R"({"ad_banner_int_ui_db": {}})");
    mgrAdv::dispatched.clear();
    engine::WallClock::advanceSeconds(120);
    p->tryShowAutoPopInt();
    EXPECT_EQ(attempts(), Tools::nowSecond());
    EXPECT_TRUE(mgrAdv::dispatched.empty());
}

// ---- camera zoom ----

TEST_F(HubWorld, ZoomClicksCycleTheRatioAndMoveTheZoomNodeAlongItsAxis) {
    // Made before the panel opens, so the zoom node can be found from the start.
    engine::GameObject* cam = makeCameraRig();
    PanelGame* p = open();
    // Position and axis are taken before any zoom; every expected position below is measured along
    // this forward direction.
    const engine::Vector3 start = cam->transform().localPosition();
    const engine::Vector3 fwd = cam->transform().forward();
    p->initCameraScale();
    EXPECT_FLOAT_EQ(mgrGame::customCameraAppendDistanceRatio, 0.5f);
    // The move takes some time, so each position is checked after 0.4 seconds, while ratio and
    // page are checked at once.
    seconds(0.4f);
    EXPECT_LT((cam->transform().localPosition() - start).magnitude(), 1e-4f);  // 0.5 leaves it in place

    ui::Controller* c1 = p->buttonCameraScale->getController("c1");
    // Starting from 0.5, the clicks go to 1, 0.3, 0.5 and round again. The page is 1, "far", only
    // at ratio 1; 0.3 and 0.5 both show page 0.
    const std::pair<float, int> cycle[] = {{1.0f, 1}, {0.3f, 0}, {0.5f, 0}, {1.0f, 1}};
    for (const auto& [ratio, page] : cycle) {
        SCOPED_TRACE(ratio);
        p->buttonCameraScale->dispatch(ui::EventType::Click);
        EXPECT_FLOAT_EQ(mgrGame::customCameraAppendDistanceRatio, ratio);
        EXPECT_EQ(c1->selectedIndex(), page);
        seconds(0.4f);
        // The camera sits 25 times the ratio behind cameraOriginPos. At 0.5 that is 12.5, the
        // place it started from; ratio 1 gives 25, so 12.5 further back, and 0.3 gives 7.5, so 5
        // closer.
        const engine::Vector3 want = mgrGame::cameraOriginPos - fwd * (25 * ratio);
        EXPECT_LT((cam->transform().localPosition() - want).magnitude(), 1e-3f);
    }
    // A ratio passed in is applied directly, while -1 means one step on in the cycle, here from
    // 0.3 to 0.5.
    p->doClickButtonCameraScale(0.3f);
    EXPECT_EQ(c1->selectedIndex(), 0);
    p->doClickButtonCameraScale(-1);
    EXPECT_FLOAT_EQ(mgrGame::customCameraAppendDistanceRatio, 0.5f);
}

TEST_F(HubWorld, ARigWithoutItsZoomNodeIsLoggedOnceAndClicksOnlyChangeTheRatioAndPage) {
    // An object without children, so the search for the zoom node below it finds nothing.
    Main::Inst->mainCameraObject = engine::Ref<engine::GameObject>(engine::GameObject::create("bare"));
    PanelGame* p = open();
    p->initCameraScale();
    p->doClickButtonCameraScale(-1);
    // Two steps from 0.5 pass through 1 and end at 0.3 on page 0. The lookup fails at the start
    // and on both clicks, but a single log line is allowed for all of them.
    p->doClickButtonCameraScale(-1);
    EXPECT_FLOAT_EQ(mgrGame::customCameraAppendDistanceRatio, 0.3f);
    EXPECT_EQ(p->buttonCameraScale->getController("c1")->selectedIndex(), 0);
    EXPECT_EQ(log->count("the camera rig has no zoom node"), 1);
}

// ---- layout ----

TEST_F(HubWorld, OnATallScreenTheHubGroupsAndTheirButtonsAnchorToTheTopCorners) {
    // Set before the panel opens, so that it is laid out for this size. Scaled to the width, the
    // 720 by 1280 design covers 1080 by 1920, which leaves 420 pixels of extra height.
    engine::Screen::setSize(1080, 2340);
    ui::Root::inst().applyScreenSize();
    PanelGame* p = open();
    const float dx = ObjExtentions::uiOffsetX();
    const float dy = ObjExtentions::uiOffsetY();
    // With no vertical offset the positions below would hold even if nothing were anchored.
    ASSERT_GT(dy, 0);
    // Left: setting (20, 120) and sign (20, 230); right: zoom (600, 120) and ant support.
    EXPECT_EQ(p->groupHubLeft->position(), (engine::Vector2{20 - dx, 120 - dy}));
    // The groups have no position of their own in the package; theirs comes from their buttons, so
    // the left group starts at the settings button. Each button must move by the same offset as
    // its group, which keeps the 110 between the two rows.
    EXPECT_EQ(p->buttonSetting->position(), (engine::Vector2{20 - dx, 120 - dy}));
    EXPECT_EQ(p->buttonSign->position(), (engine::Vector2{20 - dx, 230 - dy}));
    // The right group moves outwards by +dx where the left one moves by -dx; both move up by dy.
    EXPECT_EQ(p->groupHubRight->position(), (engine::Vector2{600 + dx, 120 - dy}));
    EXPECT_EQ(p->buttonCameraScale->position(), (engine::Vector2{600 + dx, 120 - dy}));
    EXPECT_EQ(p->buttonAntSupport->position(), (engine::Vector2{600 + dx, 230 - dy}));
}

}  // namespace
}  // namespace colony::test
