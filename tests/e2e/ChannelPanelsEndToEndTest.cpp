// Boots the real game headless and plays the channel feature panels from the HUD's side
// buttons: the invitation goals, the launch entry's daily diamonds, the rewarded game
// jumps, and a native banner answered for the HUD's banner point. Every check reads the
// panel through the dumped UI tree.
#include <string>

#include "GameDriver.h"
#include "framework/config/tez_db.h"
#include "framework/view/Director.h"
#include "game/channel/AdvUserData.h"
#include "game/channel/mgrAdv.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/ui/dialogs/PanelInviteReward.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelLaunchRewardDialog.h"
#include "game/ui/dialogs/PanelLocalBanner.h"
#include "game/ui/dialogs/PanelTryToPlay.h"
#include "game/ui/hud/PanelGame.h"
#include "platform/ui/Probe.h"
#include "sdk/core/MavSdkManager.h"

namespace colony::test {
namespace {

// Checks channel panels by what the player sees and by what goes out to the platform. Each test
// boots through bootWithChannelButtons(), taps one of the HUD's side buttons, waits for the panel
// that opens, and compares its dumped tree, the number of sent commands or the inventory with what
// is expected. The replies are injected with platformReply(), and those meant to fill a panel come
// only once that panel is open. Frames are run between a tap and its checks so that loading,
// drawing and closing can take place.
class ChannelPanelsEndToEnd : public GameDriver {
protected:
    PanelGame* hud() { return Director::findPanel<PanelGame>(); }
    // The HUD with the channel's side buttons switched on, as a channel's remote
    // configuration would.
    PanelGame* bootWithChannelButtons() {
        useRecord("returning_player.json");
        bootToHud();
        PanelGame* p = hud();
        // Returns null instead of asserting, because gtest's ASSERT macros need a function that
        // returns void; each test therefore checks the result itself.
        if (!p) return nullptr;
        db::tez_db::b_invaite_reward = 1;
        db::tez_db::isSupportLaunchReward = true;
        db::tez_db::some_function = {1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        // The switches above change after the HUD is already up, so its buttons are refreshed
        // before a test taps one.
        p->updateButtonState();
        return p;
    }
    // A reply as the platform side sends it.
    void platformReply(const std::string& cmd, const nlohmann::json& data, int thenFrames = 10) {
        MavSdkManager::SendMsgToGame(cmd, data, false);
        // The frames let the game act on the reply before the caller dumps a tree or reads state.
        frames(thenFrames);
    }
    // Gives a byte offset, so two results can be compared for order; an absent text gives npos,
    // the largest size_t.
    static size_t at(const std::string& tree, const std::string& text) { return tree.find(text); }
};

TEST_F(ChannelPanelsEndToEnd, TheInvitationButtonShowsTheGoalsInOrderAndAsksForTheShareCount) {
    PanelGame* p = bootWithChannelButtons();
    ASSERT_NE(p, nullptr);
    // Noted before the tap, so the check below counts only what opening the panel sends, whatever
    // the boot has sent already.
    const int asked = sentCount("/c/queryShare");
    ASSERT_TRUE(tap(p, "cc_buttonInviteReward", 5)) << dumpUi(p);
    auto* invite = waitPanel<PanelInviteReward>(60);
    ASSERT_NE(invite, nullptr);
    frames(5);
    const std::string tree = dumpUi(invite);
    const size_t one = at(tree, "邀请1名新玩家"), three = at(tree, "邀请3名新玩家"), ten = at(tree, "邀请10名新玩家");
    ASSERT_NE(ten, std::string::npos) << tree;
    // With the ten-player goal known to be found, this chain also proves the other two present: a
    // missing one would be npos, which is less than no offset.
    EXPECT_TRUE(one < three && three < ten) << tree;
    EXPECT_NE(at(tree, "完成度（0/10）"), std::string::npos) << tree;
    EXPECT_EQ(sentCount("/c/queryShare"), asked + 1) << communicationLog();
    ASSERT_TRUE(tap(invite, "cc_buttonBack", 30));
    EXPECT_EQ(Director::findPanel<PanelInviteReward>(), nullptr);
}

TEST_F(ChannelPanelsEndToEnd, TheLaunchRewardButtonGivesTenDiamondsOnceThroughThePopup) {
    PanelGame* p = bootWithChannelButtons();
    ASSERT_NE(p, nullptr);
    platformReply("/c/launchRewardResult", {{"code", 1}});  // today's visit through the entry
    // A precondition of the rest: without it, a missing reward button would say nothing about the
    // dialog.
    ASSERT_TRUE(mgrGame::isDailyNavigateLaunchRewardScene());
    const int32_t diamonds = mItem::Inst->getItemAmount("1");
    ASSERT_TRUE(tap(p, "cc_buttonLaunchReward", 5));
    auto* launch = waitPanel<PanelLaunchRewardDialog>(60);
    ASSERT_NE(launch, nullptr);
    frames(40);
    std::string tree = dumpUi(launch);
    EXPECT_NE(at(tree, "\"cc_buttonReward\""), std::string::npos) << tree;
    // The dump writes " hidden" right after a hidden node's quoted name. This check alone would
    // also pass if the button were not in the tree at all, hence the one before it.
    EXPECT_EQ(at(tree, "\"cc_buttonReward\" hidden"), std::string::npos) << tree;
    ASSERT_TRUE(tap(launch, "cc_buttonReward", 5)) << tree;
    auto* got = waitPanel<PanelItemGet>(120);
    ASSERT_NE(got, nullptr);
    frames(40);
    tree = dumpUi(got);
    EXPECT_NE(at(tree, "text=\"x10\""), std::string::npos) << tree;
    ASSERT_TRUE(tap(got, "cc_buttonReward", 60)) << tree;
    // Read only after the popup's own button is tapped; the amount has to match the "x10" the
    // popup showed.
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), diamonds + 10);
    EXPECT_EQ(Director::findPanel<PanelLaunchRewardDialog>(), nullptr);

    // The second opening on the same day must find the button hidden and leave the amount at the
    // first ten diamonds.
    ASSERT_TRUE(tap(p, "cc_buttonLaunchReward", 5));
    launch = waitPanel<PanelLaunchRewardDialog>(60);
    ASSERT_NE(launch, nullptr);
    frames(40);
    tree = dumpUi(launch);
    EXPECT_NE(at(tree, "\"cc_buttonReward\" hidden"), std::string::npos) << "taken today\n" << tree;
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), diamonds + 10);
}

TEST_F(ChannelPanelsEndToEnd, TheRewardJumpButtonListsThePlatformsGamesAndATapJumps) {
    PanelGame* p = bootWithChannelButtons();
    ASSERT_NE(p, nullptr);
    const int asked = sentCount("/c/openJump");
    ASSERT_TRUE(tap(p, "cc_buttonRewardJump", 5)) << dumpUi(p);
    auto* jump = waitPanel<PanelTryToPlay>(60);
    ASSERT_NE(jump, nullptr);
    frames(40);
    EXPECT_EQ(sentCount("/c/openJump"), asked + 1) << communicationLog();
    nlohmann::json games = nlohmann::json::array();
    // The keys are strings, so each entry becomes a JSON object, but the reward pair starts with a
    // number and stays an array, [[1,50]]. One game is still to be received and one already is,
    // and both must be listed.
    games.push_back({{"index", "101"}, {"url", "https://127.0.0.1:9/a.png"}, {"bReceived", false}, {"rewards", {{1, 50}}}});
    games.push_back({{"index", "102"}, {"url", "https://127.0.0.1:9/b.png"}, {"bReceived", true}, {"rewards", {{2, 500}}}});
    platformReply("/c/openJumpResult", {{"code", 1}, {"type", "reward"}, {"jumpInfo", games}, {"msg", ""}});
    const std::string tree = dumpUi(jump);
    EXPECT_NE(at(tree, "items=2"), std::string::npos) << tree;
    // The closing quote matters: without it the second game's 500 would match as well.
    EXPECT_NE(at(tree, "\"CC_labelItemAmount\" text=\"50\""), std::string::npos) << tree;
    EXPECT_NE(at(tree, "url=\"https://127.0.0.1:9/b.png\""), std::string::npos) << tree;
    ui::Node* list = find(jump, "cc_list");
    ASSERT_NE(list, nullptr);
    // Child 0 is the game with index 101, which the logged jump must name.
    auto* first = static_cast<ui::Component*>(list)->getChildAt(0);
    ASSERT_NE(first, nullptr);
    std::string why;
    ASSERT_TRUE(ui::tap(first, &why)) << why;
    frames(40);
    EXPECT_EQ(sentCount("/c/jumpOtherGame"), 1) << communicationLog();
    // The log holds the payload as JSON text inside another JSON string, so the backslashes belong
    // to the searched text and the raw literal keeps them. As one unbroken string it also fixes
    // the order of the three keys.
    EXPECT_NE(communicationLog().find(R"(\"gameIndex\":\"101\",\"type\":\"reward\",\"userData\":\"\")"),
              std::string::npos)
        << communicationLog();
    EXPECT_EQ(Director::findPanel<PanelTryToPlay>(), nullptr);
}

TEST_F(ChannelPanelsEndToEnd, ANativeBannerResultForTheHudsPointFillsTheLocalBannerWhoseButtonsReport) {
    PanelGame* p = bootWithChannelButtons();
    ASSERT_NE(p, nullptr);
    // The channel switches the HUD's banner point on; the HUD plays it when it regains the
    // focus from a dialog.
    db::tez_db::ad_banner_switchs = {1};
    mgrAdv::hotfixTez();
    // The invitation panel serves here only as a dialog to open and leave.
    ASSERT_TRUE(tap(p, "cc_buttonInviteReward", 5));
    auto* invite = waitPanel<PanelInviteReward>(60);
    ASSERT_NE(invite, nullptr);
    ASSERT_TRUE(tap(invite, "cc_buttonBack", 30));
    auto* banner = waitPanel<PanelLocalBanner>(60);
    ASSERT_NE(banner, nullptr) << "the HUD's banner play opens the local banner";
    // The banner is already open but stays hidden until a native result arrives; the same search
    // must fail after the reply.
    EXPECT_NE(dumpUi(banner).find("\"PanelLocalBanner\" hidden"), std::string::npos) << dumpUi(banner);
    AdvUserData user;
    // The reply carries this name back as JSON text, which ties the result to the HUD's banner
    // point.
    user.advName = "banner_PanelGame";
    platformReply("/c/openNativeAdvResult",
                  {{"code", 1},
                   {"userData", user.toJsonText()},
                   {"nativeData", {{"url", "https://127.0.0.1:9/ad.jpg.short.webp"}, {"title", "蚂蚁快跑"}, {"desc", "来玩"}}}});
    std::string tree = dumpUi(banner);
    EXPECT_NE(at(tree, "text=\"蚂蚁快跑\""), std::string::npos) << tree;
    // The address was sent ending in "ad.jpg.short.webp"; the quote straight after "ad.jpg" shows
    // that the ".short.webp" ending was dropped.
    EXPECT_NE(at(tree, "url=\"https://127.0.0.1:9/ad.jpg\""), std::string::npos) << tree;
    EXPECT_EQ(at(tree, "\"PanelLocalBanner\" hidden"), std::string::npos) << tree;

    ASSERT_TRUE(tap(banner, "CC_comBanner/cc_buttonPanel", 10)) << tree;
    EXPECT_EQ(sentCount("/c/clickNativeAdv"), 1) << communicationLog();
    const int closes = sentCount("/c/closeAdv"), natives = sentCount("/c/closeNativeAdv");
    ASSERT_TRUE(tap(banner, "CC_comBanner/cc_button_close", 10));
    EXPECT_EQ(sentCount("/c/closeAdv"), closes + 1) << communicationLog();
    // Unlike the exact count for the general close command, this one allows more than one native
    // close.
    EXPECT_GE(sentCount("/c/closeNativeAdv"), natives + 1) << communicationLog();
    EXPECT_EQ(Director::findPanel<PanelLocalBanner>(-1), nullptr);
}

}  // namespace
}  // namespace colony::test
