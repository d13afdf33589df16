// Boots the real game headless and plays the sign-in and settings dialogs through the
// HUD, the first guide's overlay of a new player and the exit key's yes/no dialog.
#include <string>

#include "GameDriver.h"
#include "framework/config/db.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/startup/ScriptPlayer.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrSign.h"
#include "game/ui/dialogs/PanelDialog.h"
#include "game/ui/dialogs/PanelGuide.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelSetting.h"
#include "game/ui/dialogs/PanelSign.h"
#include "game/ui/hud/CustomJoyStick.h"
#include "game/ui/hud/PanelGame.h"
#include "game/world/actors/JoyStick.h"
#include "platform/ui/Root.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"

namespace colony::test {
namespace {

class SignSettingsEndToEnd : public GameDriver {
protected:
    PanelGame* hud() { return Director::findPanel<PanelGame>(); }
    // Answers the SDK's own start-up dialogs, which hold the game's input while shown.
    void answerSdkDialogs() {
        // Stops at the first call that finds nothing to answer, and after three answers at the
        // latest. The two frames let a following dialog come up.
        for (int i = 0; i < 3 && ScriptPlayer::answerSdkDialog(false); ++i) frames(2);
    }
    template <class P>
    P* loaded(int maxFrames = 60 * 10) {
        // The panel is looked up anew every frame, so a panel opened, closed or replaced during
        // the wait is not held by an old pointer. A panel that is still loading or already closing
        // keeps the wait going.
        P* p = nullptr;
        host->runUntil(
            [&p] {
                p = Director::findPanel<P>();
                return p && p->isLoaded() && !p->isClosing();
            },
            maxFrames);
        return p && p->isLoaded() ? p : nullptr;
    }
    // Taps the reward popup's collect button; false when no popup came.
    bool collectPopup() {
        PanelItemGet* got = loaded<PanelItemGet>(120);
        if (!got) return false;
        frames(30);  // past its open animation
        // The tap's result is kept while the popup goes away. Waiting for that matters to the next
        // call, which would otherwise find the old popup and take it for the new reward.
        const bool ok = tap(got, "cc_buttonReward", 30);
        host->runUntil([] { return Director::findPanel<PanelItemGet>() == nullptr; }, 120);
        return ok;
    }
    static int64_t amount(const std::string& id) { return mItem::Inst->getItemAmount(id); }
    static const db_d::sign_db* row(int day) { return db::get_sign_db(std::to_string(day)); }
};

TEST_F(SignSettingsEndToEnd, AReturningPlayerSignsInFromTheStartUpChainTakesTheNextDayByVideoAndCloses) {
    useRecord("returning_player.json");
    // The record has to be complete before the boot, so the due sign-in is added first.
    addDueSignIn();
    bootToMap();
    // An ASSERT that fails inside a helper leaves just that helper; the test has to look for the
    // failure itself and stop.
    if (HasFatalFailure()) return;
    answerSdkDialogs();
    PanelSign* sign = loaded<PanelSign>(60 * 20);
    ASSERT_NE(sign, nullptr) << "the start-up chain opens the sign-in";
    frames(30);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Read once before signing in. Both rewards below are reckoned from this day, whatever the
    // sign-in changes.
    const int day = mgrSign::getCurrSignDay();
    ASSERT_NE(row(day), nullptr);
    ASSERT_NE(row(day + 1), nullptr);
    const std::string item = row(day)->rewardItemId.value_or("");
    // Rewards are checked as a difference, since the returning player may own some of the item
    // already: 10 before and a reward of 5 must give 15.
    const int64_t before = amount(item);

    ASSERT_TRUE(tap(sign, "CC_buttonSign", 5));
    ASSERT_TRUE(collectPopup()) << dumpUi();
    EXPECT_EQ(amount(item), before + row(day)->rewardCount);
    // Sixty more frames give a second payout time to show itself.
    frames(60);
    EXPECT_EQ(amount(item), before + row(day)->rewardCount) << "exactly once";
    EXPECT_EQ(sign->pages()->selectedIndex(), PanelSign::PAGE_NEXT_DAY);

    const std::string next = row(day + 1)->rewardItemId.value_or("");
    // Taken after the first reward was collected, because both days may give the same item and the
    // first payout must not count towards the second.
    const int64_t nextBefore = amount(next);
    const int videosBefore = sentCount("/c/openAdv");
    ASSERT_TRUE(tap(sign, "CC_buttonAdSignNextDay", 5));
    EXPECT_EQ(sentCount("/c/openAdv"), videosBefore + 1);
    EXPECT_NE(communicationLog().find("ad_sign_advance_reward"), std::string::npos);
    ASSERT_TRUE(collectPopup()) << "the next day's reward follows the video\n" << communicationLog();
    EXPECT_EQ(amount(next), nextBefore + row(day + 1)->rewardCount);
    EXPECT_EQ(sign->pages()->selectedIndex(), PanelSign::PAGE_DONE_TODAY);

    ASSERT_TRUE(tap(sign, "cc_buttonBack", 5));
    // The result of the wait is not used; the expectation that follows reports a dialog still
    // open.
    host->runUntil([] { return Director::findPanel<PanelSign>() == nullptr; }, 120);
    EXPECT_EQ(Director::findPanel<PanelSign>(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The dialog held the time scale at 0, so the badge may be out of date until the refresh has
    // run; 1.5 s covers at least one round of it.
    seconds(1.5f);  // the HUD's one-second refresh runs again
    ASSERT_TRUE(hud()->buttonSign->visible()) << "the hub still offers the sign-in";
    ui::Controller* badge = hud()->buttonSign->getController("badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->selectedIndex(), 0) << "nothing due any more";
}

TEST_F(SignSettingsEndToEnd, TheSettingsButtonPausesTheGameAndTheExchangeSendsTheTypedCode) {
    useRecord("returning_player.json");
    bootToHud();
    if (HasFatalFailure()) return;
    answerSdkDialogs();
    ASSERT_NE(hud(), nullptr);
    ASSERT_TRUE(tap(hud(), "cc_buttonSetting", 5));
    PanelSetting* setting = loaded<PanelSetting>();
    ASSERT_NE(setting, nullptr);
    frames(30);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The text is set on the field directly, without a keyboard. It must not be empty, as an empty
    // code brings a toast asking for one.
    setting->editExchange->setText("E2E-GIFT");
    const int before = sentCount("/c/useCdkey");
    ASSERT_TRUE(tap(setting, "CC_buttonExchange", 5));
    // Counted against the number before the tap, so earlier requests do not matter and a code sent
    // twice would fail.
    EXPECT_EQ(sentCount("/c/useCdkey"), before + 1);
    ASSERT_TRUE(tap(setting, "CC_buttonClose", 5));
    host->runUntil([] { return Director::findPanel<PanelSetting>() == nullptr; }, 120);
    EXPECT_EQ(Director::findPanel<PanelSetting>(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SignSettingsEndToEnd, ANewPlayerSeesTheFirstGuidesTipAndATapOnTheOverlaySendsTheGuideMessage) {
    boot();
    if (HasFatalFailure()) return;
    // The HUD does not exist in the first frames, hence the null check before isLoaded.
    ASSERT_TRUE(host->runUntil([this] { return hud() && hud()->isLoaded(); }, 60 * 30));
    ASSERT_EQ(mgrGame::getCurrStageGuidingId(), 0) << "an empty record";
    answerSdkDialogs();
    std::vector<std::string> msgs;
    // Registered before the tap, so the message it sends is caught. Payloads that are not strings
    // are passed over.
    MavEventDispatcher::RegisterCommonEvent(mgrGuide::MSG_GUIDE_EVENT, [&msgs](const std::any& e) {
        if (const auto* s = MavEventDispatcher::payloadAs<std::string>(e)) msgs.push_back(*s);
    });
    PanelGuide* guide = loaded<PanelGuide>(60 * 30);
    ASSERT_NE(guide, nullptr) << "guide [" << mgrGuide::curExecutingGuideId << "] " << log->dump().substr(0, 20000);
    frames(30);
    ASSERT_TRUE(guide->comGuideTip->visibleOnStage());
    EXPECT_EQ(guide->labelContent->text(), "拖动摇杆移动蚂蚁队长");

    ASSERT_TRUE(tap(guide, "CC_comGuideTip", 2));
    // Looks for the message among all those received, as the guide may send others before it.
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), "clickGuideMask"), msgs.end());

    // The stick stays reachable under the overlay (the ant itself stands still while a
    // guide runs, so the walk is the joystick test's, without a guide).
    ASSERT_NE(Director::findPanel<PanelGuide>(), nullptr);
    CustomJoyStick* stick = hud()->joystick.get();
    ASSERT_NE(stick, nullptr);
    // The middle of the stick in its own coordinates, turned into stage coordinates for the hit
    // test; the pointer input below takes screen coordinates and needs a second conversion.
    const engine::Vector2 centre = stick->localToGlobal({stick->width() * 0.5f, stick->height() * 0.5f});
    ui::Node* hit = ui::Root::inst().hit(centre);
    // The hit may be a part inside the stick, so a descendant counts as well as the stick itself.
    EXPECT_TRUE(hit && (hit == stick || stick->isAncestorOf(hit))) << (hit ? hit->name() : "nothing");
    engine::Input::pointerDown(ui::Root::stageToScreen(centre));
    frames(1);
    // The press alone, without a drag, must set the direction after one frame.
    EXPECT_TRUE(JoyStick::activeDir);
    // Released again so that the touch does not stay down when the test ends.
    engine::Input::pointerUp(ui::Root::stageToScreen(centre));
    frames(2);
}

TEST_F(SignSettingsEndToEnd, TheExitKeysDialogIsDeclinedByItsNoWithoutEndingTheGame) {
    useRecord("returning_player.json");
    bootToHud();
    if (HasFatalFailure()) return;
    answerSdkDialogs();
    // Pressed after the SDK's dialogs are answered, since they hold the game's input while shown.
    engine::Input::tapKey(engine::Key::Escape);
    PanelDialog* dialog = loaded<PanelDialog>(120);
    ASSERT_NE(dialog, nullptr);
    frames(30);
    EXPECT_EQ(dialog->text_desc->text(), "要离开游戏了吗？");
    ASSERT_TRUE(tap(dialog, "cc_button_no", 5));
    host->runUntil([] { return Director::findPanel<PanelDialog>() == nullptr; }, 120);
    EXPECT_EQ(Director::findPanel<PanelDialog>(), nullptr);
    // Leaving the game would send this request; none may have gone out since the boot.
    EXPECT_EQ(sentCount("/c/exitGame"), 0);
}

}  // namespace
}  // namespace colony::test
