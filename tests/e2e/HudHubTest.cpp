// Boots the real game headless and plays the HUD's hub: the functions a returning
// player's progress opens, the dialogs the hub buttons queue, the first touch's hand-over
// (once, from the stick or the start overlay), the camera zoom after it and not before, the
// add-desktop button against the demo channel, a reward flying to the
// coin bar, and a new player's research button appearing with its building.
#include <string>

#include "GameDriver.h"
#include "framework/config/tez_db.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrOfflineReward.h"
#include "game/state/mgrSign.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelGameSpeedUpDialog.h"
#include "game/ui/dialogs/PanelOfflineReward.h"
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "game/ui/dialogs/PanelSetting.h"
#include "game/ui/dialogs/PanelSign.h"
#include "game/ui/dialogs/PanelSkinNaiKe.h"
#include "game/ui/hud/PanelGame.h"
#include "framework/Main.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/net/Http.h"
#include "platform/ui/Package.h"

namespace colony::test {
namespace {

// Checks the HUD's hub on a booted game, mostly from the returning player's record, otherwise as a
// fresh player. Each test picks its record, boots until the HUD is visible, taps nodes by their
// path below the HUD and then compares panel state, static game state or the dumped tree. The
// dialog test first registers placeholder packages, then takes each queued dialog and closes it
// before the next tap. The camera tests depend on the order of zoom click and first touch, since
// the touch sets the origin and the ratio that zooming starts from.
class HudHub : public GameDriver {
protected:
    PanelGame* hud() { return Director::findPanel<PanelGame>(); }
    ui::Node* hudNode(const std::string& path) { return find(hud(), path); }
    // Stand-ins for the packages of the dialogs that later work brings.
    static void addDialogPackages() {
        // Package name, then one or two panel names; an empty third entry means the package has a
        // single panel.
        const char* const packages[][3] = {
            {"setting", "PanelSetting", ""},
            {"sign", "PanelSign", ""},
            {"speedall", "PanelGameSpeedUpDialog", "PanelMainRoleSpeedUpDialog"},
            {"research", "PanelResearchDialog", ""},
            {"itemGot", "PanelSkinNaiKe", ""},
            {"supoort", "PanelAntSupportDialog", ""},
        };
        for (const auto& p : packages) {
            // A package that is already loaded is kept, so a placeholder never takes the place of
            // a real one.
            if (ui::Packages::getByName(p[0])) continue;
            std::string items = std::string(R"({"name": ")") + p[1] + R"(", "width": 600, "height": 600})";
            if (*p[2]) items += std::string(R"(, {"name": ")") + p[2] + R"(", "width": 600, "height": 600})";
            // For "setting" the text becomes {"name": "setting", "items": [{"name":
            // "PanelSetting", "width": 600, "height": 600}]}; "speedall" gets two items, separated
            // by the comma that the second one brings along.
            ui::Packages::addPackage(std::string(R"({"name": ")") + p[0] + R"(", "items": [)" + items + "]}", "test",
                                     nullptr);
        }
    }
    // The dialog of type T the tap queued; closes it so the next one can open.
    template <class T>
    bool takeQueued() {
        // Waits at most 30 frames; a dialog that does not open in that time gives false and
        // nothing is closed.
        T* p = waitPanel<T>(30);
        if (!p) return false;
        Director::closePanel(p);
        frames(30);
        return true;
    }
};

TEST_F(HudHub, AReturningPlayerSeesTheHubFunctionsItsRowsAllow) {
    useRecord("returning_player.json");
    bootToHud();
    PanelGame* p = hud();
    ASSERT_NE(p, nullptr);
    // Opened by the record: buildings 8002, 8005, 8007, 8008, 8009, the guides 205 and 240,
    // item "554"; 1, 2 and 9 have no row; 10 and 11 wait for the debug flag.
    struct Row {
        int v;
        bool shown;
    };
    // The expected result for each hub number under this record. A number missing from the table,
    // such as 12, is not checked.
    const Row rows[] = {{1, true}, {2, true},  {3, true},   {4, true},   {5, true},  {6, true},  {7, true},
                        {8, true}, {9, true},  {10, false}, {11, false}, {13, true}, {14, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.v);
        EXPECT_EQ(p->canShowHubFunc(r.v), r.shown);
        // Not every number needs a node: without one, only the rule itself is checked, otherwise
        // the node's visibility has to agree with it.
        if (ui::Node* n = p->hubFuncNode(r.v)) {
            EXPECT_EQ(n->visible(), r.shown);
        }
    }
    EXPECT_TRUE(p->buttonResearch->visible());
    EXPECT_TRUE(p->buttonSuperAnt->visible());
    EXPECT_FALSE(p->buttonTestAdCarry->visible());
    // The dumped tree shows the same.
    const std::string tree = dumpUi(p);
    // The name has to be found first; without that, the next check would also pass for a button
    // missing from the tree altogether.
    EXPECT_NE(tree.find("\"cc_buttonResearch\""), std::string::npos);
    EXPECT_EQ(tree.find("\"cc_buttonResearch\" hidden"), std::string::npos);
    EXPECT_NE(tree.find("\"cc_buttonTestAdCarry\" hidden"), std::string::npos);
}

TEST_F(HudHub, TappingTheStartOverlayHidesItInTheDumpedTree) {
    bootToHud();
    ASSERT_NE(hud(), nullptr);
    // Shows that the overlay starts out not hidden, so the match after the tap is caused by the
    // tap.
    EXPECT_EQ(dumpUi(hud()).find("\"cc_buttonStartGame\" hidden"), std::string::npos);
    ASSERT_TRUE(tap(hud(), "cc_buttonStartGame"));
    EXPECT_NE(dumpUi().find("\"cc_buttonStartGame\" hidden"), std::string::npos);
}

TEST_F(HudHub, TappingEachHubButtonQueuesItsDialog) {
    useRecord("returning_player.json");
    bootToHud();
    // Has to run before the first tap, because the queued dialogs are built from these packages.
    addDialogPackages();
    ASSERT_NE(hud(), nullptr);
    EXPECT_TRUE(tap(hud(), "cc_buttonSetting", 5));
    // Closes the dialog as well as checking it; left open, it would keep the next one in the
    // queue.
    EXPECT_TRUE(takeQueued<PanelSetting>());
    EXPECT_TRUE(tap(hud(), "cc_buttonSign", 5));
    EXPECT_TRUE(takeQueued<PanelSign>());
    EXPECT_TRUE(tap(hud(), "cc_buttonMakeSpeedUp", 5));
    EXPECT_TRUE(takeQueued<PanelGameSpeedUpDialog>());
    EXPECT_TRUE(tap(hud(), "cc_buttonMainRoleSpeedUp", 5));
    EXPECT_TRUE(takeQueued<PanelMainRoleSpeedUpDialog>());
    EXPECT_TRUE(tap(hud(), "cc_buttonResearch", 5));
    EXPECT_TRUE(takeQueued<PanelResearchDialog>());
    EXPECT_TRUE(tap(hud(), "cc_buttonNaiKeSkin", 5));
    EXPECT_TRUE(takeQueued<PanelSkinNaiKe>());
    EXPECT_TRUE(tap(hud(), "cc_buttonAntSupport", 5));
    EXPECT_TRUE(takeQueued<PanelAntSupportDialog>());
    EXPECT_TRUE(log->contains("---> on_click_buttonAntSupport"));
}

TEST_F(HudHub, AfterTheFirstTouchTheZoomButtonMovesTheCameraBackAndShowsPageOne) {
    useRecord("returning_player.json");
    bootToHud();
    PanelGame* p = hud();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tap(p, "cc_joystick", 60));  // the first touch: intro move, then the zoom set-up
    ASSERT_TRUE(mgrGame::bPlayerTouchStarted);
    EXPECT_FALSE(find(p, "cc_buttonStartGame")->visible());
    EXPECT_FLOAT_EQ(mgrGame::customCameraAppendDistanceRatio, 0.5f);
    engine::GameObject* zoom = p->cameraZoomNode();
    ASSERT_NE(zoom, nullptr);
    // Taken after the first touch, so this is the position at ratio 0.5, already 12.5 behind the
    // origin.
    const engine::Vector3 before = zoom->transform().localPosition();

    ASSERT_TRUE(tap(p, "cc_buttonCameraScale", 30));
    EXPECT_FLOAT_EQ(mgrGame::customCameraAppendDistanceRatio, 1.0f);
    EXPECT_EQ(p->buttonCameraScale->getController("c1")->selectedIndex(), 1);
    // The full distance is 25 along the view direction, and ratio 1.0 uses all of it.
    const engine::Vector3 want = mgrGame::cameraOriginPos - zoom->transform().forward() * 25.0f;
    EXPECT_LT((zoom->transform().localPosition() - want).magnitude(), 1e-3f);
    // Going from ratio 0.5 to 1.0 moves the camera from 12.5 to 25 behind the origin, a step of
    // 12.5; the bound of 12 leaves some room for rounding.
    EXPECT_GT((zoom->transform().localPosition() - before).magnitude(), 12.0f);
}

// The hand-over runs on the first touch, of the stick or of the start overlay, and only once:
// the zoom ratio chosen after it survives a later touch.
class FirstTouch : public HudHub, public testing::WithParamInterface<const char*> {};

TEST_P(FirstTouch, HandsOverOnceFromWhicheverIsTouchedFirst) {
    useRecord("returning_player.json");
    bootToHud();
    PanelGame* p = hud();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(find(p, "cc_buttonStartGame")->visible());
    ASSERT_FALSE(mgrGame::bPlayerTouchStarted);
    engine::GameObject* inner = Main::Inst->mainCameraObject->findInDescendants("MainCameraInner");
    ASSERT_NE(inner, nullptr);
    // Degrees between the inner camera's present rotation and no rotation at all; read anew on
    // each call, so the same lambda serves before and after the move.
    const auto intro = [inner] {
        return engine::Quaternion::angle(inner->transform().localRotation(), engine::Quaternion::identity());
    };
    // Without a clear starting angle, the near-zero angle expected after the touch would prove
    // nothing.
    ASSERT_GT(intro(), 1.0f) << "the intro pose before the first touch";

    ASSERT_TRUE(tap(p, GetParam(), 60));
    EXPECT_FALSE(find(p, "cc_buttonStartGame")->visible());
    EXPECT_TRUE(mgrGame::bPlayerTouchStarted) << "the hand-over ran";
    EXPECT_LT(intro(), 0.01f) << "the intro camera move ran";
    EXPECT_FLOAT_EQ(mgrGame::customCameraAppendDistanceRatio, 0.5f);

    // Moves the ratio away from the 0.5 the hand-over sets. If the later stick touch ran the
    // hand-over again, the ratio would fall back to 0.5 and the check for 1.0 would fail.
    ASSERT_TRUE(tap(p, "cc_buttonCameraScale", 30));
    EXPECT_FLOAT_EQ(mgrGame::customCameraAppendDistanceRatio, 1.0f);
    ASSERT_TRUE(tap(p, "cc_joystick", 60));
    EXPECT_FLOAT_EQ(mgrGame::customCameraAppendDistanceRatio, 1.0f) << "no second hand-over";
    EXPECT_EQ(p->buttonCameraScale->getController("c1")->selectedIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(StickOrOverlay, FirstTouch, testing::Values("cc_buttonStartGame", "cc_joystick"),
                         [](const testing::TestParamInfo<const char*>& i) {
                             // Compared as std::string because == on two const char* compares
                             // addresses, not text. The two results must differ, since test names
                             // within a suite have to be unique.
                             return std::string(i.param) == "cc_joystick" ? "Stick" : "StartOverlay";
                         });

TEST_F(HudHub, AZoomClickBeforeTheFirstTouchLeavesTheCameraAlone) {
    useRecord("returning_player.json");
    bootToHud();
    PanelGame* p = hud();
    ASSERT_NE(p, nullptr);
    engine::GameObject* zoom = p->cameraZoomNode();
    ASSERT_NE(zoom, nullptr);
    // Every later position in this test is measured from here, the camera's place before any touch
    // or click.
    const engine::Vector3 start = zoom->transform().localPosition();
    ASSERT_TRUE(find(p, "cc_buttonCameraScale")->visibleOnStage()) << "hub 2 has no row: shown before the touch";
    ASSERT_TRUE(tap(p, "cc_buttonCameraScale", 30));
    EXPECT_LT((zoom->transform().localPosition() - start).magnitude(), 1e-4f);
    EXPECT_EQ(p->buttonCameraScale->getController("c1")->selectedIndex(), 0);

    // The first touch sets the origin from where the camera stands; zooming works from there.
    ASSERT_TRUE(tap(p, "cc_joystick", 60));
    ASSERT_TRUE(mgrGame::bPlayerTouchStarted);
    EXPECT_LT((zoom->transform().localPosition() - start).magnitude(), 1e-4f);
    // The touch leaves the camera in place at ratio 0.5, so the origin must lie 25 * 0.5 = 12.5 in
    // front of it.
    const engine::Vector3 origin = start + zoom->transform().forward() * 12.5f;
    EXPECT_LT((mgrGame::cameraOriginPos - origin).magnitude(), 1e-3f);
    ASSERT_TRUE(tap(p, "cc_buttonCameraScale", 30));
    EXPECT_FLOAT_EQ(mgrGame::customCameraAppendDistanceRatio, 1.0f);
    // Full zoom puts the camera 25 behind the origin, which is 12.5 behind where it started.
    EXPECT_LT((zoom->transform().localPosition() - (origin - zoom->transform().forward() * 25.0f)).magnitude(), 1e-3f);
}

TEST_F(HudHub, AddDesktopSendsTheShortcutCommandAndHidesAfterTheReply) {
    useRecord("returning_player.json");
    bootToHud();
    PanelGame* p = hud();
    ASSERT_NE(p, nullptr);
    db::tez_db::isSupportInstallShortcut = true;
    // The flag is changed after the boot, so the buttons are worked out again before the
    // visibility is checked.
    p->updateButtonState();
    ASSERT_TRUE(p->buttonAddDesktop->visible());
    // Counted before the tap, so only the difference matters and commands sent during the boot do
    // no harm.
    const int before = sentCount("/c/installShortcut");
    ASSERT_TRUE(tap(p, "cc_buttonAddDesktop", 5));
    EXPECT_EQ(sentCount("/c/installShortcut"), before + 1) << communicationLog();
    // Stops as soon as the button hides, or after 120 frames; the result is dropped because the
    // next check decides.
    host->runUntil([p] { return !p->buttonAddDesktop->visible(); }, 120);
    EXPECT_FALSE(p->buttonAddDesktop->visible());
}

TEST_F(HudHub, ARewardWithTheFlyFlagRollsTheCoinLabelToTheTotal) {
    useRecord("returning_player.json");
    bootToHud();
    PanelGame* p = hud();
    ASSERT_NE(p, nullptr);
    ui::Node* label = find(p, "cc_componentTitleBar/cc_customGoldBar/CC_labelCurrGold");
    ASSERT_NE(label, nullptr) << dumpUi(p);
    // Worked out before the item is added; read afterwards, the amount could already include the
    // 250.
    const int64_t total = mItem::Inst->getItemAmount("2") + 250;
    mItem::Inst->addItem("2", 250, -1, 0, true);
    // The label must not jump to the total at once; it gets there only while the following 1.3
    // seconds run.
    EXPECT_NE(label->text(), std::to_string(total));
    seconds(1.3f);
    EXPECT_EQ(label->text(), std::to_string(total));
}

TEST_F(HudHub, ANewPlayersResearchButtonAppearsWhenItsBuildingIsUnlocked) {
    bootToHud();
    PanelGame* p = hud();
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(mgrBuilding::isUnlockedBuildingId(8005));
    EXPECT_FALSE(p->buttonResearch->visible());
    // Only the building's state is changed here. The button has to follow by itself within two
    // frames, with no call to updateButtonState.
    mgrBuilding::markUnlockedBuildingId(8005);
    frames(2);
    EXPECT_TRUE(p->buttonResearch->visible());
}

TEST_F(HudHub, TheDriverCanMakeAnOfflineRewardAndASignInDue) {
    useRecord("returning_player.json");
    boot();
    // The baseline: the unedited record has no sign-in due, so the one found after the second boot
    // comes from the edit.
    EXPECT_FALSE(mgrSign::containNormalSign());
    net::Http::shutdown();
    host.reset();
    // Clears the static state the first boot left behind, after the old host is gone and before a
    // new one is made, so the second boot starts afresh in the same process.
    engine::StaticReset::resetAll();
    host = std::make_unique<engine::Host>();

    // Reads the file again, so the edits start from the record as stored.
    useRecord("returning_player.json");
    addPendingOfflineReward();
    addDueSignIn();
    // Not bootToHud(), which waits for an opaque HUD: the offline reward dialog keeps it
    // transparent, so that wait could not end.
    bootToMap();
    EXPECT_TRUE(mgrSign::containNormalSign());
    auto offline = mgrOfflineReward::getOfflineRewardCount();
    ASSERT_TRUE(offline.has_value());
    EXPECT_GT((*offline)[1], 0);
    // The start-up chain opens the offline reward first and keeps the HUD transparent.
    EXPECT_NE(waitPanel<PanelOfflineReward>(120), nullptr);
    EXPECT_EQ(hud()->rootNode()->alpha(), 0);
}

}  // namespace
}  // namespace colony::test
