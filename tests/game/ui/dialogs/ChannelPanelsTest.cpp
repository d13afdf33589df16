// The channel feature dialogs as a player meets them: the invitation goals, the launch
// entry's daily reward, the rewarded game-jump list, the recording share panel, the
// add-to-desktop prompt and the picture-only panels.
#include <memory>
#include <nlohmann/json.hpp>

#include "ChannelPanelWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/mgrSdk.h"
#include "game/channel/mgrVideoRecorder.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrInviteReward.h"
#include "game/state/records/ItemChangeEvent.h"
#include "game/ui/dialogs/ChannelPicturePanels.h"
#include "game/ui/dialogs/PanelAddDeskTop.h"
#include "game/ui/dialogs/PanelInviteReward.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelLaunchRewardDialog.h"
#include "game/ui/dialogs/PanelShare.h"
#include "game/ui/dialogs/PanelTryToPlay.h"
#include "game/ui/hud/CustomInviteRewardItem.h"
#include "game/ui/hud/CustomTryPlayWechat.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Probe.h"

namespace colony::test {
namespace {

using engine::Json;

// Adds readers for list cells and controller pages, and builders for the jump lists that the
// platform sends. Panel state is read from the nodes themselves, so a check covers what the player
// would see.
class ChannelPanels : public ChannelPanelWorld {
protected:
    // Null when the list is missing, the index is past the last child or the child is of another
    // class, so callers check the pointer before using it.
    template <class Cell>
    static Cell* cell(ui::List* list, int i) {
        return list && i < list->numChildren() ? dynamic_cast<Cell*>(list->getChildAt(i)) : nullptr;
    }
    // Returns -1 without a component or without that controller. No real page has that index, so a
    // missing controller shows up as a failed comparison and not as a crash.
    static int pageOf(const ui::Component* c, const char* ctrl = "c1") {
        const auto* k = c ? c->getController(ctrl) : nullptr;
        return k ? k->selectedIndex() : -1;
    }
    // A jump list as the platform side answers "/c/openJump".
    void jumpList(const std::string& type, const Json& entries) {
        // Null entries leave "jumpInfo" out altogether, which is a different case from an empty
        // array.
        Json data{{"code", 1}, {"type", type}};
        if (!entries.is_null()) data["jumpInfo"] = entries;
        backend->reply("/c/openJumpResult", data);
        frames(1);
    }
    // Each reward is a pair whose second number is the amount shown: the default {1, 50} puts "50"
    // on the cell. The second pair is there to prove that it gets dropped.
    static Json game(const std::string& index, bool received, Json rewards = Json::array({{1, 50}, {2, 7}})) {
        return Json{{"index", index}, {"url", "https://img.example/" + index + ".png"}, {"bReceived", received},
                    {"rewards", rewards}};
    }
};

// ---- invitations ----

TEST_F(ChannelPanels, InvitationGoalsListInNumericOrderAndOpeningAsksForTheShareCount) {
    // Nobody has been invited yet, so each of the four goals is still on page 0. The ids come from
    // text keys that sort as 1, 10, 2, 3, and the list has to put 10 last.
    auto p = open<PanelInviteReward>();
    ASSERT_TRUE(p && p->listItems);
    EXPECT_EQ(sentCount("/c/queryShare"), 1);
    ASSERT_EQ(p->listItems->numItems(), 4);
    const int32_t want[] = {1, 2, 3, 10};
    for (int i = 0; i < 4; ++i) {
        auto* c = cell<CustomInviteRewardItem>(p->listItems.get(), i);
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->inviteId, want[i]);
        EXPECT_EQ(pageOf(c), 0);
    }
    const std::string tree = ui::dumpTree(p.get());
    const size_t one = tree.find("邀请1名新玩家"), three = tree.find("邀请3名新玩家"), five = tree.find("邀请5名新玩家");
    EXPECT_TRUE(one < three && three < five) << tree;
    EXPECT_NE(tree.find("\"cc_labelProgress\" text=\"完成度（0/5）\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("url=\"ui://base/icon_1\""), std::string::npos) << tree;
    // The row whose reward item has no row is logged and still listed.
    EXPECT_TRUE(log->contains("999"));
    EXPECT_TRUE(tapNode(p.get(), "cc_buttonBack")) << tapWhy;
    pastClose();
    // The reference turns false once the Director has disposed the panel, so this proves that the
    // back button really closed it.
    EXPECT_FALSE(p);
}

TEST_F(ChannelPanels, TheShareCountResultRefillsAndAGoalPassedShowsItsProgress) {
    auto p = open<PanelInviteReward>();
    // Seven invitations pass the goals of 1, 3, 4 and 5, so all four rows move to page 1, the page
    // on which a reward can be taken.
    backend->reply("/c/queryShareResult", Json{{"code", 1}, {"result", 7}});
    frames(2);
    EXPECT_EQ(mgrInviteReward::getInvitedSucCount(), 7);
    // Index 3 holds id 10, the goal of five invitations; the label shows the real count even past
    // the goal.
    auto* goal5 = cell<CustomInviteRewardItem>(p->listItems.get(), 3);
    ASSERT_NE(goal5, nullptr);
    EXPECT_EQ(goal5->labelProgress->text(), "完成度（7/5）");
    EXPECT_EQ(pageOf(goal5), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pageOf(cell<CustomInviteRewardItem>(p->listItems.get(), i)), 1) << i;

    // A share count that never comes leaves the list as it is.
    frames(30);
    EXPECT_EQ(p->listItems->numItems(), 4);
}

TEST_F(ChannelPanels, ATakenInvitationRewardGrantsOnceAndRefillsAndBelowTheGoalNothing) {
    // Two invitations lie between the goals of 1 and 3: the first row can be taken and the second
    // cannot. It is set before opening because the rows are filled then.
    mgrInviteReward::currSaveInfo.invitedSucCount = 2;
    auto p = open<PanelInviteReward>();
    const int32_t diamonds = mItem::Inst->getItemAmount("1");
    auto* goal1 = cell<CustomInviteRewardItem>(p->listItems.get(), 0);
    // Named after its goal of 3 invitations; the row's id is "2", which is the key used with
    // isReceivedReward below.
    auto* goal3 = cell<CustomInviteRewardItem>(p->listItems.get(), 1);
    ASSERT_TRUE(goal1 && goal3);
    EXPECT_EQ(pageOf(goal1), 1);
    goal1->on_click_buttonReceive();
    // The cell still shows page 1 here, so the guard against a second grant cannot rest on the
    // page shown. The total must stay at 10 more than before.
    goal1->on_click_buttonReceive();  // before the refill
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), diamonds + 10);
    goal3->on_click_buttonReceive();  // 2 of 3
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), diamonds + 10);
    EXPECT_FALSE(mgrInviteReward::isReceivedReward("2"));
    frames(2);  // the queued notice refills
    // The refill may hand the row to another cell, so the pointer is fetched again before page 2,
    // the taken state, is checked.
    goal1 = cell<CustomInviteRewardItem>(p->listItems.get(), 0);
    EXPECT_EQ(pageOf(goal1), 2);
    EXPECT_TRUE(tapNode(goal1, "cc_buttonReceiveOk")) << tapWhy;
    EXPECT_TRUE(log->contains("---> on_click_buttonReceiveOk"));
    goal1->on_click_buttonInvite();
    ASSERT_EQ(sentCount("/c/openShare"), 1);
    EXPECT_EQ(sent("/c/openShare")[0]["data"]["userData"], "none");
}

// ---- launch reward ----

TEST_F(ChannelPanels, LaunchRewardPageFollowsTheDailyFlags) {
    struct Case {
        bool visited, taken;
        int page;
    };
    // A taken reward gives page 2 whether or not the visit is recorded; otherwise a visit gives
    // page 1 and no visit page 0. The fourth case, taken without a visit, is the one that shows
    // which flag wins.
    for (const Case& c : {Case{false, false, 0}, Case{true, false, 1}, Case{true, true, 2}, Case{false, true, 2}}) {
        mgrGame::currSaveInfo.bDailyNavigateLaunchRewardScene = c.visited;
        mgrGame::currSaveInfo.bDailyReceivedNavigateLaunchReward = c.taken;
        auto p = open<PanelLaunchRewardDialog>();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->page(), c.page) << c.visited << c.taken;
        const int32_t diamonds = mItem::Inst->getItemAmount("1");
        // Calls the handler directly, since the button's action has to be refused on pages 0 and 2
        // even if a click gets through.
        p->on_click_buttonReward();
        // Off page 1 the click does nothing and the dialog stays open, so it is closed by hand. On
        // page 1 it closes itself and leaves the reward popup behind.
        if (c.page != 1) {
            EXPECT_EQ(Director::findPanel<PanelItemGet>(), nullptr) << "no reward off page 1";
            EXPECT_EQ(mItem::Inst->getItemAmount("1"), diamonds);
            Director::closePanel(p.get());
        }
        pastClose();
        // The popup from the page 1 case must be gone before the next case looks for one.
        if (auto* got = Director::findPanel<PanelItemGet>()) Director::closePanel(got);
        pastClose();
    }
}

TEST_F(ChannelPanels, LaunchRewardGoesToTheEntryThenGrantsTenDiamondsOnceThroughThePopup) {
    auto p = open<PanelLaunchRewardDialog>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->page(), 0);
    seconds(0.6f);  // the open animation
    // Going to the entry only sends the command. The page stays at 0 until the platform reports
    // the visit in the reply below.
    ASSERT_TRUE(tapNode(p.get(), "cc_buttonGo")) << tapWhy;
    EXPECT_EQ(sentCount("/c/navigateLaunchRewardScene"), 1);
    backend->reply("/c/launchRewardResult", Json{{"code", 1}});  // the platform saw the visit
    frames(2);
    EXPECT_EQ(p->page(), 1);

    std::vector<bool> flies;
    // Collects the fly flag from each change of item "1". The payload is a pointer to the event,
    // and a payload of another type gives a null cast and is passed over.
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::ITEM_CHANGE, [&](const std::any& a) {
        if (const auto* ev = std::any_cast<ItemChangeEvent*>(&a); ev && (*ev)->itemId == "1") flies.push_back((*ev)->bFlyEff);
    });
    const int32_t diamonds = mItem::Inst->getItemAmount("1");
    ASSERT_TRUE(tapNode(p.get(), "cc_buttonReward")) << tapWhy;
    EXPECT_TRUE(mgrGame::isDailyReceivedNavigateLaunchReward());
    // The dialog may already be gone after the frames run by tapNode; if it is still there it must
    // show page 2.
    EXPECT_EQ(p ? p->page() : 2, 2);
    engine::Ref<PanelItemGet> got;
    // The popup does not have to be there right after the tap, so frames run until it is found or
    // the limit is reached.
    host->runUntil([&] { return bool(got = engine::Ref<PanelItemGet>(Director::findPanel<PanelItemGet>())); }, 60);
    ASSERT_TRUE(got && got->info);
    EXPECT_EQ(got->info->itemId, "1");
    EXPECT_EQ(got->info->count, 10);
    EXPECT_FALSE(got->info->bAdMore);
    pastClose();
    EXPECT_FALSE(p) << "the launch dialog closed itself";
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), diamonds) << "nothing before collecting";
    // The daily flag was set by the first tap, but the diamonds arrive only on collecting. Two
    // clicks must give 10 diamonds and a single change event, hence exactly one entry in flies.
    got->on_click_buttonReward();
    got->on_click_buttonReward();
    EXPECT_EQ(mItem::Inst->getItemAmount("1"), diamonds + 10);
    EXPECT_EQ(flies, std::vector<bool>{true});
    pastClose();

    // The daily flag outlives the dialog: a new one opens on page 2 and its button brings up no
    // popup.
    auto again = open<PanelLaunchRewardDialog>();
    EXPECT_EQ(again->page(), 2);
    again->on_click_buttonReward();
    frames(30);
    EXPECT_EQ(Director::findPanel<PanelItemGet>(), nullptr);
}

TEST_F(ChannelPanels, LaunchRewardNamesTheGameOnlyWhenTheChannelHasOne) {
    // No channel info has been set here. This and the empty name below must both fall back to the
    // built-in name and the general click text.
    auto plain = open<PanelLaunchRewardDialog>();
    EXPECT_EQ(plain->labelGameName->text(), "蚁族");
    EXPECT_EQ(plain->labelClickTip->text(), "点击进入");
    Director::closePanel(plain.get());
    pastClose();
    SdkStruct::R_getBaseChannelInfoResult info;
    info.gameName = "";
    mgrSdk::baseChannelInfo = info;
    auto empty = open<PanelLaunchRewardDialog>();
    EXPECT_EQ(empty->labelGameName->text(), "蚁族");
    Director::closePanel(empty.get());
    pastClose();
    info.gameName = "小蚁国";
    // Each variant is set before its dialog opens, because the labels are filled on opening. A
    // real name also goes into the click text.
    mgrSdk::baseChannelInfo = info;
    auto named = open<PanelLaunchRewardDialog>();
    EXPECT_EQ(named->labelGameName->text(), "小蚁国");
    EXPECT_EQ(named->labelClickTip->text(), "点击小蚁国");
}

// ---- try to play ----

TEST_F(ChannelPanels, TryToPlayFillsFromTheFirstRewardListWithEntriesAndJumpsOnATap) {
    auto p = open<PanelTryToPlay>();
    ASSERT_TRUE(p && p->list);
    auto asks = sent("/c/openJump");
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0]["data"]["type"], "reward");
    EXPECT_EQ(asks[0]["data"]["count"], -1);

    // Neither another type, nor an empty list, nor a reply without a list uses up the one fill;
    // the three-game list further down still gets in.
    jumpList("single", Json::array({game("s0", false)}));
    EXPECT_EQ(p->list->numItems(), 0) << "another type is ignored";
    jumpList("reward", Json::array());
    EXPECT_EQ(p->list->numItems(), 0);
    jumpList("reward", nullptr);  // no list at all
    EXPECT_TRUE(log->contains("PanelTryToPlay: the jump list is empty"));
    // One game of each kind: reward open, reward taken, and no reward pair at all.
    jumpList("reward", Json::array({game("g0", false), game("g1", true), game("g2", false, Json::array())}));
    ASSERT_EQ(p->list->numItems(), 3);
    auto* c0 = cell<CustomTryPlayWechat>(p->list.get(), 0);
    auto* c1 = cell<CustomTryPlayWechat>(p->list.get(), 1);
    auto* c2 = cell<CustomTryPlayWechat>(p->list.get(), 2);
    ASSERT_TRUE(c0 && c1 && c2);
    EXPECT_EQ(c0->loaderIcon->url(), "https://img.example/g0.png");
    EXPECT_EQ(c0->labelItemAmount->text(), "50");
    EXPECT_TRUE(c0->groupReward->visible());
    EXPECT_FALSE(c1->groupReward->visible()) << "a taken reward hides its group";
    EXPECT_FALSE(c2->groupReward->visible()) << "no reward pair";
    EXPECT_EQ(c2->labelItemAmount->text(), "");
    EXPECT_TRUE(log->contains("CustomTryPlayWechat: a game without a reward pair"));
    EXPECT_EQ((*p->datas)[0].rewards->size(), 1u) << "only the first pair is kept";
    const std::string tree = ui::dumpTree(p.get());
    EXPECT_NE(tree.find("url=\"https://img.example/g1.png\""), std::string::npos) << tree;

    // Once filled, the panel ignores further lists, so the rows cannot change under the player's
    // finger. A reward result lifts this, as the next test shows.
    jumpList("reward", Json::array({game("late", false)}));
    EXPECT_EQ(p->list->numItems(), 3) << "filled once";

    seconds(0.6f);
    std::string why;
    // A tap on the cell sends the index of its game together with the list's type, and closes the
    // panel.
    ASSERT_TRUE(ui::tap(c0, &why)) << why;
    frames(3);
    auto jumps = sent("/c/jumpOtherGame");
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0]["data"]["gameIndex"], "g0");
    EXPECT_EQ(jumps[0]["data"]["type"], "reward");
    EXPECT_EQ(jumps[0]["data"]["userData"], "");
    pastClose();
    EXPECT_FALSE(p);
}

TEST_F(ChannelPanels, TryToPlayTakesTheNextListAfterARewardAndJumpsWithTheTappedIndex) {
    auto p = open<PanelTryToPlay>();
    jumpList("reward", Json::array({game("g0", false), game("g1", false)}));
    // A reward result makes the panel ask again and accept one more list.
    backend->reply("/c/jumpOtherGameRewardResult", Json{{"code", 1}, {"rewards", Json::array({{2, 7}})}});
    frames(1);
    EXPECT_EQ(sentCount("/c/openJump"), 2) << "the reward asks for the list again";
    // A list of another type must neither replace the rows nor use up that second fill; the reward
    // list after it still gets in, and shows g0 as taken.
    jumpList("single", Json::array({game("s", false)}));
    EXPECT_TRUE(cell<CustomTryPlayWechat>(p->list.get(), 0)->groupReward->visible());
    jumpList("reward", Json::array({game("g0", true), game("g1", false)}));
    ASSERT_EQ(p->list->numItems(), 2);
    EXPECT_FALSE(cell<CustomTryPlayWechat>(p->list.get(), 0)->groupReward->visible());
    // The second fill is used up, so this one-game list is ignored and two rows remain.
    jumpList("reward", Json::array({game("g0", false)}));
    EXPECT_EQ(p->list->numItems(), 2) << "only the list after the reward";

    // Index 1 has to pick g1 from the list now shown.
    p->onClickItem(1);
    auto jumps = sent("/c/jumpOtherGame");
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0]["data"]["gameIndex"], "g1");
}

// ---- share, add to desktop, picture-only panels ----

TEST_F(ChannelPanels, SharePanelShowsThePictureStopsTheRecordingSharesAndReleasesThePictureOnce) {
    // A recording of 12 s runs when the panel opens.
    db::tez_db::isSupportRecordShare = true;
    mgrVideoRecorder::setUserOpenVideoRecord(true);
    mgrVideoRecorder::startRecordGameVideo();
    ASSERT_TRUE(mgrVideoRecorder::isStartRecording);
    mgrVideoRecorder::lastRecordVideoTime = 12;
    // Drops the commands sent by starting the recording, so the single recorder command found
    // later is the stop sent on opening.
    backend->requests.clear();
    auto picture = std::make_shared<engine::Texture2D>("frame", 360, 640);
    std::weak_ptr<engine::Texture2D> watch = picture;
    // The picture is moved into the context and the test keeps just a weak reference, so its
    // lifetime shows whether the panel holds it and lets it go.
    auto p = open<PanelShare>(PanelShare::Picture(std::move(picture)));
    ASSERT_TRUE(p && p->maskLoader && p->maskLoader->canvas);
    EXPECT_EQ(pageOf(p->getResNode(), "time"), 1);
    ASSERT_TRUE(p->maskLoader->canvas->texture());
    EXPECT_EQ(p->maskLoader->canvas->texture()->native(), watch.lock());
    EXPECT_FALSE(watch.expired());
    EXPECT_FALSE(mgrVideoRecorder::isStartRecording);
    auto stops = sent("/c/recorderGameVideo");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0]["data"]["action"], "stop");
    seconds(0.6f);
    // Both buttons send the share command, and the panel stays open in between; the success event
    // is what closes it.
    ASSERT_TRUE(tapNode(p.get(), "cc_btn_share")) << tapWhy;
    ASSERT_TRUE(tapNode(p.get(), "cc_button_play")) << tapWhy;
    EXPECT_EQ(sentCount("/c/shareGameVideo"), 2);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::SDK_VIDEO_SHARE_SUC, std::string());
    pastClose();
    EXPECT_FALSE(p);
    frames(2);
    EXPECT_TRUE(watch.expired()) << "the picture is let go with the panel";

    // A context of the wrong type still opens the panel, with no texture on the canvas.
    auto without = open<PanelShare>(std::string("not a picture"));
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->texture2d);
    EXPECT_FALSE(without->maskLoader->canvas->texture());
}

TEST_F(ChannelPanels, AddDesktopGoAsksForTheShortcutAndCloses) {
    auto p = open<PanelAddDeskTop>();
    ASSERT_TRUE(p && p->buttonGo && p->buttonClose);
    EXPECT_EQ(p->panelLayer, PANEL_LAYER::UI_TOP);
    seconds(0.6f);
    // One tap has two effects: the shortcut command goes out and the panel closes without waiting
    // for a reply.
    ASSERT_TRUE(tapNode(p.get(), "CC_buttonGo")) << tapWhy;
    EXPECT_EQ(sentCount("/c/installShortcut"), 1);
    pastClose();
    EXPECT_FALSE(p);
}

TEST_F(ChannelPanels, EachPictureOnlyPanelBuildsAndBindsItsNodes) {
    // Takes any panel reference and a test of its nodes. A failed ASSERT leaves only this lambda,
    // so the remaining panels are still checked. Each panel is closed and run past its end before
    // the next one opens.
    auto check = [this](auto ref, auto nodesBound) {
        ASSERT_TRUE(ref);
        EXPECT_TRUE(ref->isLoaded()) << ref->getSourceName();
        EXPECT_TRUE(nodesBound(*ref)) << ref->getSourceName() << "\n" << ui::dumpTree(ref.get());
        Director::closePanel(ref.get());
        pastClose();
    };
    check(open<PanelAddToDesktopDouyin>(), [](auto& p) { return p.buttonClose && p.game_icon && p.image; });
    check(open<PanelFindMeBaidu>(), [](auto& p) { return p.buttonClose && p.image; });
    check(open<PanelFindMeWeixin>(), [](auto& p) { return p.buttonClose && p.game_icon1 && p.game_icon2 && p.image; });
    // The two pages without nodes of their own: built from their own items (by their sizes).
    auto sized = [](float w, float h) {
        // With no bound nodes to look at, the size of the built page tells that the right item was
        // used.
        return [w, h](auto& p) { return p.getResNode() && p.getResNode()->width() == w && p.getResNode()->height() == h; };
    };
    check(open<PanelFriendHutui>(), sized(640, 900));
    check(open<PanelMoreGameOppo>(), [](auto& p) { return p.button_close && p.list; });
    check(open<PanelMoreGameOppoDown>(), sized(720, 400));
    check(open<PanelFindMeDouyin>(), [](auto& p) { return p.buttonClose && p.game_icon && p.image; });
    check(open<PanelFindmeToutiao>(), [](auto& p) { return p.buttonClose && p.game_icon1 && p.game_icon2 && p.image; });
    // The two guides whose close is a button close on it.
    auto guide = open<PanelFindMeDouyin>();
    seconds(0.6f);
    ASSERT_TRUE(tapNode(guide.get(), "CC_buttonClose")) << tapWhy;
    pastClose();
    EXPECT_FALSE(guide);
}

}  // namespace
}  // namespace colony::test
