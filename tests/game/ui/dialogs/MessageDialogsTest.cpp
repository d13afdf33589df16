// The message dialogs: the yes/no dialog's answers (close first, then the action), its
// text and a wrong context; the item-shortage, challenge and story dialogs with and
// without their contexts.
#include <gtest/gtest.h>

#include "../UiGameWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/state/mgrAlert.h"
#include "game/ui/dialogs/MessageDialogs.h"
#include "game/ui/dialogs/PanelDialog.h"
#include "platform/ui/Probe.h"

#include <nlohmann/json.hpp>

namespace colony::test {
namespace {

// Opens each message dialog with its context, with an empty one or with one of the wrong type, and
// presses its buttons by simulated tap or by calling the click handler. Actions given through a
// context append to local lists, which show whether, when and how often they ran. The fixture also
// collects the payloads of the HUD alpha event in hudAlpha, so the story dialog's hiding and
// showing of the HUD can be read back in order. Closing plays an animation first, so tests run
// past it before expecting a dialog to be gone.
class MessageDialogs : public UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        auto tables = nlohmann::json::parse(defaultTables());
        // Gives item 2 an icon in the parsed tables before they are loaded; the item-shortage test
        // expects exactly this url.
        tables["item_db"]["2"]["icon"] = "ui://base/icon_2";
        loadTables(tables.dump());
        startInventory();
        for (const char* p : {"main", "experience", "movie"}) addContentPackage(p);
        // Payloads that are not strings are skipped, so hudAlpha holds only the alpha texts.
        MavEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_PANEL_GAME_RES_NODE_ALPHA_CHANGE,
                                                [this](const std::any& e) {
                                                    if (const auto* s = MavEventDispatcher::payloadAs<std::string>(e))
                                                        hudAlpha.push_back(*s);
                                                });
    }
    template <class P>
    engine::Ref<P> open(std::any ctx = {}) {
        engine::Ref<P> p(Director::openPanel<P>(std::move(ctx)));
        // Two frames let the panel load and apply its context before a test looks at it.
        frames(2);
        return p;
    }
    void pastClose() { seconds(PanelBase::kCloseTime + 0.1f); }
    std::vector<std::string> hudAlpha;
};

TEST_F(MessageDialogs, YesAndTheBoundNoCloseFirstThenRunTheirAction) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        std::vector<std::string> calls;
        // Declared before the actions because they capture it by reference. It is still empty when
        // they are created and is set once the dialog has been found, so they read its closing
        // state at the moment they run.
        engine::Ref<PanelDialog> p;
        mgrAlert::alertDialog("要离开游戏了吗？", [&] { calls.push_back(p && p->isClosing() ? "yes after close" : "yes"); },
                              [&] { calls.push_back(p && p->isClosing() ? "no after close" : "no"); });
        // Waits until the open animation is over, so that the tap reaches the button.
        seconds(PanelBase::kOpenCompleteTime + 0.1f);
        p = engine::Ref<PanelDialog>(Director::findPanel<PanelDialog>());
        ASSERT_TRUE(p && p->isLoaded());
        EXPECT_EQ(p->text_desc->text(), "要离开游戏了吗？");
        EXPECT_EQ(p->labelTitle->text(), "提示") << "the title stays the package's";
        std::string why;
        ASSERT_TRUE(ui::tap(yes ? p->button_yes.get() : p->button_no.get(), &why)) << why;
        frames(2);
        // The text records the panel's state during the call, so "yes after close" proves that
        // closing had begun before the action ran.
        EXPECT_EQ(calls, std::vector<std::string>{yes ? "yes after close" : "no after close"});
        // The result is ignored because the tap may or may not land while the dialog closes; what
        // matters is that the action does not run again.
        ui::tap(yes ? p->button_yes.get() : p->button_no.get());
        frames(2);
        EXPECT_EQ(calls.size(), 1u) << "a second tap while it closes";
        pastClose();
        EXPECT_FALSE(p);
    }
}

TEST_F(MessageDialogs, TheCloseButtonOnlyLogsANullDescKeepsTheTextAndAWrongContextCloses) {
    // Without a description the dialog keeps the text of its package, and both actions may be
    // null.
    mgrAlert::alertDialog(std::nullopt, nullptr, nullptr);
    seconds(PanelBase::kOpenCompleteTime + 0.1f);
    engine::Ref<PanelDialog> p(Director::findPanel<PanelDialog>());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text_desc->text(), "确定吗？");
    ASSERT_TRUE(ui::tap(p->buttonClose.get()));
    frames(2);
    EXPECT_TRUE(log->contains("---> on_click_buttonClose"));
    EXPECT_FALSE(p->isClosing());
    // The close button left the dialog open, so the yes handler is what ends it here, with no
    // action to run.
    p->on_click_button_yes();  // no actions set
    pastClose();
    EXPECT_FALSE(p);

    // A string is not the context type this dialog expects, so it logs that and closes itself. It
    // may be closing or already gone after two frames.
    auto wrong = open<PanelDialog>(std::string("wrong"));
    EXPECT_TRUE(!wrong || wrong->isClosing());
    EXPECT_TRUE(log->contains("PanelDialog: opened without its context"));
}

TEST_F(MessageDialogs, ItemShortageShowsTheItemsIconAndBothButtonsClose) {
    PanelItemNowEnoughDialogContext ctx;
    ctx.itemId = "2";
    auto p = open<PanelItemNowEnoughDialog>(ctx);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->loaderIcon->url(), "ui://base/icon_2");
    EXPECT_EQ(p->labelText1->text(), "不足！！！");
    p->on_click_button_yes();
    EXPECT_TRUE(p->isClosing());

    // An item without a table row: the notice still reads "不足！！！", with no icon.
    ctx.itemId = "404";
    auto unknown = open<PanelItemNowEnoughDialog>(ctx);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->labelText1->text(), "不足！！！");
    EXPECT_EQ(unknown->loaderIcon->url(), "");
    EXPECT_TRUE(log->contains("no item_db row for item 404"));
    unknown->on_click_buttonClose();

    auto bare = open<PanelItemNowEnoughDialog>();
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->labelText1->text(), "物品不足") << "the package's text";
    bare->on_click_buttonClose();
    EXPECT_TRUE(bare->isClosing());
}

TEST_F(MessageDialogs, ChallengeButtonsRunTheirActionsWhenGivenAndAlwaysClose) {
    std::vector<std::string> calls;
    PanelExperienceContext ctx;
    ctx.cbChallenge = [&] { calls.push_back("challenge"); };
    ctx.cbClose = [&] { calls.push_back("close"); };
    auto p = open<PanelExperience>(ctx);
    ASSERT_TRUE(p);
    p->on_click_buttonChallenge();
    // The challenge button runs only its own action; cbClose belongs to the back button.
    EXPECT_EQ(calls, std::vector<std::string>{"challenge"});
    EXPECT_TRUE(p->isClosing());
    auto q = open<PanelExperience>(ctx);
    q->on_click_buttonBack();
    EXPECT_EQ(calls, (std::vector<std::string>{"challenge", "close"}));

    auto bare = open<PanelExperience>();
    ASSERT_TRUE(bare);
    bare->on_click_buttonBack();
    EXPECT_TRUE(bare->isClosing());
    // The dialog without a context closes too, and the count stays at the two earlier calls.
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(MessageDialogs, TheStoryHidesTheHudOnlyWhenAskedAndCallsOnCompleteAfterClosing) {
    for (bool hide : {true, false}) {
        SCOPED_TRACE(hide);
        hudAlpha.clear();
        engine::Ref<PanelMovieDialog> p;
        bool goneWhenCompleted = false;
        int completed = 0;
        PanelMovieDialogContext ctx;
        ctx.bShowHidePanelGame = hide;
        ctx.onComplete = [&] {
            ++completed;
            // The reference turns false once the panel is disposed, so this records whether the
            // dialog was gone before the callback ran.
            goneWhenCompleted = !p;
        };
        p = open<PanelMovieDialog>(ctx);
        ASSERT_TRUE(p);
        EXPECT_EQ(hudAlpha, hide ? std::vector<std::string>{"0"} : std::vector<std::string>{});
        p->on_click_buttonSkip();
        EXPECT_TRUE(p) << "skip only logs";
        p->onMovieComplete();
        // One frame is enough, since the finished story goes away without waiting for the close
        // animation.
        frames(1);
        EXPECT_EQ(completed, 1);
        EXPECT_TRUE(goneWhenCompleted);
        // "0" hides the HUD on opening and "1" brings it back on completion; without the flag
        // neither is sent.
        EXPECT_EQ(hudAlpha, hide ? (std::vector<std::string>{"0", "1"}) : std::vector<std::string>{});
    }
    auto bare = open<PanelMovieDialog>();
    ASSERT_TRUE(bare);
    bare->onMovieComplete();
    // The last pass of the loop sent nothing, so any entry comes from this dialog. The empty check
    // comes first because back() needs an element, and a final "0" would mean a HUD left hidden.
    EXPECT_TRUE(hudAlpha.empty() || hudAlpha.back() != "0");
}

}  // namespace
}  // namespace colony::test
