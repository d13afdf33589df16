// Offer dialogs played as a player would, on the booted game with the demo channel: the
// offline reward tripled by its video and collected through the item-got dialog, the HUD's
// game speed-up free grant and super ant video, ant support's free claim, and every offer
// dialog that closes on its grant granting once however often its button is tapped.
#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "GameDriver.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/config/db.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/channel/mgrAdv.h"
#include "game/state/mgrBambooMap.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrOfflineReward.h"
#include "game/ui/dialogs/PanelAdMainPropertyUpDialog.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelHireNannyDialog.h"
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "game/ui/dialogs/PanelSkinNaiKe.h"
#include "game/ui/dialogs/PanelGameSpeedUpDialog.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelOfflineReward.h"
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"
#include "game/ui/hud/CustomGoldBarMain.h"
#include "game/ui/hud/CustomTitleBar.h"
#include "game/ui/hud/PanelGame.h"
#include "platform/engine/Time.h"
#include "platform/ui/Probe.h"
#include "platform/ui/TextField.h"

namespace colony::test {
namespace {

// Runs offer dialogs on a booted game and checks that a button tap, with or without a video
// result, changes the player's state by one grant. Each test picks its save record before booting,
// waits for a panel, lets the opening animation pass, taps a button by name and compares a count
// read beforehand with the one found afterwards. The fixture's helpers wait for panels to go,
// empty the reward popups and count requested videos. The last test drives a table of dialogs
// through one loop, so its rows share one running game and its counters.
class OfferDialogsEndToEnd : public GameDriver {
protected:
    PanelGame* hud() { return Director::findPanel<PanelGame>(); }
    template <class T>
    bool gone(int maxFrames = 120) {
        // The lookup is by panel type and ends early on success. The default of 120 frames is 2 s
        // at 60 frames a second; callers that wait for a video result pass a longer limit.
        return host->runUntil([] { return Director::findPanel<T>() == nullptr; }, maxFrames);
    }
    // Collects every reward popup that comes up within a few seconds, as a player would.
    void collectPopups() {
        // Collecting one popup can let a queued one open, so the search repeats. Five rounds bound
        // the loop if popups keep coming; normally it ends when none shows up within 120 frames.
        for (int i = 0; i < 5; ++i) {
            PanelItemGet* got = waitPanel<PanelItemGet>(60 * 2);
            if (!got) return;
            host->runUntil([got] { return got->isLoaded(); }, 120);
            frames(30);
            // A popup that can't be tapped ends the collecting quietly instead of failing the
            // test, because this is clean-up between checks.
            if (!tap(got, "cc_buttonReward", 3)) return;
            gone<PanelItemGet>();
        }
    }
    // How many videos of the ad point the dialogs asked for.
    static int64_t videosOf(const std::string& advName) {
        // The dispatch list keeps growing during a run, so callers take the count before an action
        // and compare the difference.
        return std::count_if(mgrAdv::dispatched.begin(), mgrAdv::dispatched.end(),
                             [&](const mgrAdv::Dispatch& d) { return d.advName == advName; });
    }
};

TEST_F(OfferDialogsEndToEnd, OfflineRewardTripledByTheVideoIsCollectedOnceThroughTheItemGotDialog) {
    // The record and the hour of pending reward have to be in place before the boot, since the
    // offline dialog comes up as part of start-up.
    useRecord("returning_player.json");
    addPendingOfflineReward(3600);
    bootToMap();
    PanelOfflineReward* offline = waitPanel<PanelOfflineReward>(60 * 10);
    ASSERT_NE(offline, nullptr) << log->dump();
    frames(30);
    ASSERT_TRUE(offline->isLoaded());
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the offline dialog pauses the game";
    const std::string shown = offline->labelMoneyAmountAd->text();
    ASSERT_EQ(shown.rfind("x", 0), 0u) << shown;
    // Skips the leading "x" and reads the digits, so "x300" gives 300. std::stoll stops at the
    // first character that isn't a digit: an abbreviated "x1.5K" would read as 1 and fail the
    // comparison with the popup's count below.
    const int64_t tripled = std::stoll(shown.substr(1));
    EXPECT_GT(tripled, 0);

    // Read with the dialog already open, so coins credited during start-up don't count towards the
    // reward.
    const int64_t coins = mItem::Inst->getItemAmount("2");
    const int before = sentCount("/c/openAdv");
    ASSERT_TRUE(tap(offline, "cc_buttonRewardAd", 3));
    EXPECT_EQ(sentCount("/c/openAdv"), before + 1) << communicationLog();
    EXPECT_NE(communicationLog().find("ad_offline_reward_more"), std::string::npos);

    // The popup depends on the video's result coming back, hence up to 600 frames here rather than
    // a check right after the tap.
    PanelItemGet* got = waitPanel<PanelItemGet>(60 * 10);
    ASSERT_NE(got, nullptr) << log->dump();
    EXPECT_TRUE(gone<PanelOfflineReward>());
    frames(30);
    ASSERT_TRUE(got->info.has_value());
    EXPECT_EQ(got->info->count, tripled);
    EXPECT_EQ(got->info->itemId, "2");
    ASSERT_TRUE(tap(got, "cc_buttonReward", 3));
    ASSERT_TRUE(gone<PanelItemGet>());
    seconds(3);
    // The coins are compared after the popup has been collected and 3 s have run, which gives the
    // credit time to land.
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + tripled);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    PanelGame* p = hud();
    ASSERT_NE(p, nullptr);
    // The path walks from the HUD through nested components to the gold label, so the check covers
    // the displayed number as well as the stored amount.
    auto* label = dynamic_cast<ui::TextField*>(find(p, "cc_componentTitleBar/cc_customGoldBar/CC_labelCurrGold"));
    ASSERT_NE(label, nullptr) << dumpUi(p);
    EXPECT_EQ(label->text(), Tools::formatNumber(coins + tripled, false));
    // Another 3 s would expose a second grant that arrives late, which the first comparison could
    // miss.
    seconds(3);
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + tripled) << "granted once";
}

TEST_F(OfferDialogsEndToEnd, HudSpeedUpFreeGrantAndSuperAntVideoEachGrantOnce) {
    useRecord("returning_player.json");
    bootToHud();
    ASSERT_NE(hud(), nullptr);

    // The free button is expected on the strength of this zero; a record with an earlier speed-up
    // would fail here with a clear reason instead of at the tap.
    ASSERT_EQ(mgrGame::getHistorySpeedUpCount(), 0) << "the record never took a speed-up";
    ASSERT_TRUE(tap(hud(), "cc_buttonMakeSpeedUp", 5));
    PanelGameSpeedUpDialog* speed = waitPanel<PanelGameSpeedUpDialog>(120);
    ASSERT_NE(speed, nullptr);
    frames(30);
    ASSERT_TRUE(tap(speed, "cc_buttonFree", 3));
    EXPECT_EQ(mgrGame::getHistorySpeedUpCount(), 1);
    EXPECT_EQ(speed->page(), 1) << "the video page right after the free grant";
    EXPECT_FALSE(find(speed, "cc_buttonFree")->internalVisible()) << "the free grant is gone";
    ASSERT_TRUE(tap(speed, "cc_buttonCloseAd", 3));
    ASSERT_TRUE(gone<PanelGameSpeedUpDialog>());

    // Starting from 1 makes the 0 read after the video meaningful: it shows that the grant changed
    // the count.
    mItem::Inst->setItem(ITEM_ID::MAIN_ROLE_AD_SUPER_EVOLUTION_CD, 1);
    ASSERT_TRUE(tap(hud(), "cc_buttonSuperAnt", 5));
    PanelSuperRevivalDialog* super = waitPanel<PanelSuperRevivalDialog>(120);
    ASSERT_NE(super, nullptr);
    frames(30);
    EXPECT_EQ(super->page(), 3) << "opened from the HUD after an earlier opening";
    EXPECT_EQ(engine::Time::timeScale(), 0);
    const int before = sentCount("/c/openAdv");
    ASSERT_TRUE(tap(super, "cc_buttonRewardAd", 3)) << dumpUi(super);
    EXPECT_EQ(sentCount("/c/openAdv"), before + 1) << communicationLog();
    // The dialog closes after the video's result, not on the tap, so this wait is far longer than
    // the default.
    ASSERT_TRUE(gone<PanelSuperRevivalDialog>(60 * 10)) << log->dump();
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::MAIN_ROLE_AD_SUPER_EVOLUTION_CD), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(OfferDialogsEndToEnd, HudAntSupportFreeClaimIsCollectedOnceThroughTheItemGotDialog) {
    useRecord("returning_player.json");
    bootToHud();
    ASSERT_NE(hud(), nullptr);
    ASSERT_EQ(mgrGame::getAdedAntSupportCount(), 0) << "the record never claimed ant support";
    ASSERT_TRUE(tap(hud(), "cc_buttonAntSupport", 5));
    PanelAntSupportDialog* support = waitPanel<PanelAntSupportDialog>(120);
    ASSERT_NE(support, nullptr);
    frames(30);
    ASSERT_TRUE(support->contextInfo.has_value());
    // Copied out of the dialog, because the claim closes it and the offer is still needed for the
    // checks on the popup.
    const ItemInfo offered = *support->contextInfo;
    EXPECT_EQ(engine::Time::timeScale(), 0);
    ASSERT_TRUE(tap(support, "cc_buttonFree", 3)) << dumpUi(support);
    // The claim is counted on the tap itself, while the items are added later, when the popup is
    // collected.
    EXPECT_EQ(mgrGame::getAdedAntSupportCount(), 1);

    PanelItemGet* got = waitPanel<PanelItemGet>(60 * 5);
    ASSERT_NE(got, nullptr) << log->dump();
    frames(30);
    ASSERT_TRUE(got->info.has_value());
    EXPECT_EQ(got->info->itemId, offered.itemId);
    const int32_t count = got->info->count;
    // With an offer of 10 the popup may show 20, 30, 40 or 50. A count of 35 fails the remainder
    // check, and 10 or 60 fails the bounds below.
    EXPECT_EQ(count % offered.count, 0) << "the ratio under the needle times the offer";
    EXPECT_GE(count, 2 * offered.count);
    EXPECT_LE(count, 5 * offered.count);
    // Taken after the claim and before the collect tap, so the difference measures what collecting
    // adds.
    const int64_t before = mItem::Inst->getItemAmount(offered.itemId);
    ASSERT_TRUE(tap(got, "cc_buttonReward", 3));
    ASSERT_TRUE(gone<PanelItemGet>());
    seconds(3);
    EXPECT_EQ(mItem::Inst->getItemAmount(offered.itemId), before + count) << "granted once";
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// A dialog that closes on its grant takes three taps of its grant button 0.05 s apart (the
// second and third land while its close animation runs): it grants once and plays at most
// one video.
TEST_F(OfferDialogsEndToEnd, EveryOfferDialogThatClosesOnItsGrantGrantsOncePerOpening) {
    useRecord("returning_player.json");
    bootToHud();
    ASSERT_NE(hud(), nullptr);
    // Running totals raised through references by the handlers and callbacks below. They aren't
    // reset between rows, so each row compares with the value it read before opening its dialog.
    int64_t snailOwned = 0, dressChanged = 0, popups = 0, superEarned = 0, collected = 0;
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_QUENE_SNAIL_OWN, [&] { ++snailOwned; });
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_DRESS_TYPE_USING_DRESS_CHANGED, [&] { ++dressChanged; });
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::VIEW_MANAGER_VIEW_OPEN, [&](const std::any& e) {
        // This event announces other views too, so the payload is checked for its type and then
        // for the panel name. The total counts popups opened, not popups collected.
        if (const auto* s = MavEventDispatcher::payloadAs<std::string>(e); s && *s == "PanelItemGet") ++popups;
    });
    // Puts a due reward under the current map's number, replacing an entry already there. Both
    // offline rows call it just before opening, so neither relies on what the other left behind.
    auto offlineDue = [] {
        OfflineRewardInfo due;
        due.rewardCount = 100;
        due.rewardMinute = 60;
        mgrOfflineReward::offlineRewardDict[mgrBambooMap::getCurrBambooMapNo()] = due;
    };

    // One dialog and button to exercise. The loop reads grants before opening and after closing
    // and expects a rise of exactly 1, so it must return a running total, not a flag.
    struct Row {
        const char* name;
        std::function<void()> open;  // as its opener does (through the panel queue)
        std::function<PanelBase*()> find;
        const char* button;
        const char* advName;  // the video the button plays; null for a free grant
        std::function<int64_t()> grants;
        bool popupOnTop = false;  // the grant's reward popup (and its queue's overlay) covers it
    };
    // The tag's value is unused; its type names the panel. The returned closure keeps a copy of
    // the context and opens the panel when the row runs, but the context itself is built along
    // with the table.
    auto queue = [](auto tag, std::any ctx = {}) {
        using P = typename decltype(tag)::type;
        return [ctx] { Director::openPanelByQuene<P>(ctx); };
    };
    // Returns the base type so that dialogs of different classes fit one column, and looks the
    // panel up anew on each call, giving null while it isn't open.
    auto finder = [](auto tag) {
        using P = typename decltype(tag)::type;
        return []() -> PanelBase* { return Director::findPanel<P>(); };
    };
    // The free and the video row share this count: if the free row leaves it at 1, the video row
    // starts from 1 and expects 2.
    auto speedUps = [] { return int64_t{mgrMainRole::getMainRoleAdSpeedCount()}; };
    auto supports = [] { return int64_t{mgrGame::getAdedAntSupportCount()}; };
    using SpeedUp = std::type_identity<PanelMainRoleSpeedUpDialog>;
    using Support = std::type_identity<PanelAntSupportDialog>;
    using Offline = std::type_identity<PanelOfflineReward>;
    PanelSuperRevivalDialogContext superCtx;
    superCtx.bHub = true;
    // Adds 1 for an earned result and 0 otherwise, so a dialog that closes without its reward
    // leaves the total unchanged and fails the row.
    superCtx.callback = [&superEarned](bool earned) { superEarned += earned ? 1 : 0; };
    const std::vector<Row> rows{
        {"main-ant speed-up, free", queue(SpeedUp{}), finder(SpeedUp{}), "cc_buttonFree", nullptr, speedUps},
        {"main-ant speed-up, video", queue(SpeedUp{}), finder(SpeedUp{}), "cc_buttonAd", "ad_main_role_time_speed_up",
         speedUps},
        {"nanny hire", queue(std::type_identity<PanelHireNannyDialog>{}), finder(std::type_identity<PanelHireNannyDialog>{}),
         "cc_buttonAd", "ad_queen_hire_nanny", [&] { return snailOwned; }},
        {"ant support, free", queue(Support{}, mgrGame::genGrandfatherAdReward(1)), finder(Support{}), "cc_buttonFree",
         nullptr, supports, true},
        {"ant support, video", queue(Support{}, mgrGame::genGrandfatherAdReward(1)), finder(Support{}),
         "cc_buttonSpeedUpAd", "ad_grandfather", supports, true},
        {"property up, video",
         queue(std::type_identity<PanelAdMainPropertyUpDialog>{}, PanelAdMainPropertyUpDialogContext{1}),
         finder(std::type_identity<PanelAdMainPropertyUpDialog>{}), "cc_buttonRewardAd",
         "ad_main_role_property_carry_super_up", [] { return int64_t{mgrMainRole::getCurrPropertyLevel("1")}; }},
        {"super evolution, video", queue(std::type_identity<PanelSuperRevivalDialog>{}, superCtx),
         finder(std::type_identity<PanelSuperRevivalDialog>{}), "cc_buttonRewardAd", "ad_main_role_super_evolution",
         [&] { return superEarned; }},
        {"offline reward, collect", [&] { offlineDue(); queue(Offline{}, PanelOfflineRewardContext{})(); },
         finder(Offline{}), "cc_buttonReward", nullptr, [&] { return popups; }, true},
        {"offline reward, video", [&] { offlineDue(); queue(Offline{}, PanelOfflineRewardContext{})(); },
         finder(Offline{}), "cc_buttonRewardAd", "ad_offline_reward_more", [&] { return popups; }, true},
        {"item got, collect", [&] { mgrBoxItem::showItem(2, 50, [&collected](int32_t) { ++collected; }, true); },
         finder(std::type_identity<PanelItemGet>{}), "cc_buttonReward", nullptr, [&] { return collected; }},
        {"skin offer, reward",
         [&] {
             // Brings the count up to the skin's required number, so the reward button can be
             // tapped without playing videos. If 3 are required and 1 is counted, the loop adds 2.
             // A missing skin row skips the loop.
             const auto* skin = db::get_cherry_dress_shape_db(PanelSkinNaiKe::SKIN_ID);
             while (skin && mgrGame::getAdedSkinNaikeCount() < skin->adCount) mgrGame::addAdedSkinNaikeCount();
             // The trailing call opens the panel now, since queue alone would merely return a
             // closure.
             queue(std::type_identity<PanelSkinNaiKe>{})();
         },
         finder(std::type_identity<PanelSkinNaiKe>{}), "cc_buttonReward", nullptr, [&] { return dressChanged; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int64_t before = row.grants();
        const int64_t videos = row.advName ? videosOf(row.advName) : 0;
        row.open();
        PanelBase* p = nullptr;
        // The predicate stores the panel in p as it polls, so p is set and loaded once the wait
        // succeeds. Opening goes through a queue, so the panel may take some frames to appear.
        ASSERT_TRUE(host->runUntil(
            [&] {
                p = row.find();
                return p && p->isLoaded();
            },
            60 * 5))
            << log->dump();
        frames(30);  // past the open animation
        // The reference turns empty once the dialog is destroyed, which the raw pointer can't
        // show. The checks below test it before touching the dialog again.
        engine::Ref<PanelBase> dialog(p);
        ASSERT_TRUE(tap(p, row.button, 1)) << dumpUi(p);
        int waited = 1;
        // A free grant starts closing soon after the tap, while a video row has to wait for its
        // result. The loop also stops if the dialog vanishes, and the assertion after it tells
        // these outcomes apart.
        while (dialog && !dialog->isClosing() && waited < 60 * 10) {
            frames(1);
            ++waited;
        }
        ASSERT_TRUE(dialog && dialog->isClosing()) << "the grant closes the dialog";
        // Two more taps 0.05 s apart (where no reward popup covers the dialog) and, for a
        // video, a late result of the same ad point (as the ad-point manager delivers it),
        // all during the close animation.
        for (int again = 0; again < 2 && dialog && !row.popupOnTop; ++again) {
            std::string why;
            EXPECT_TRUE(ui::tap(find(p, row.button), &why)) << "a tap during the close animation: " << why;
            frames(3);
        }
        // Sends the success event directly, without asking for a video, so the video count must
        // stay at one while a dialog that still listens would grant again.
        if (row.advName && dialog) {
            AdvUserData late;
            late.advName = row.advName;
            late.param = "3";
            MavEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, late);
        }
        // Proves that the extra taps and the late result fell within the close animation; had the
        // dialog already gone, they would have tested nothing.
        ASSERT_TRUE(dialog) << "still in its close animation";
        ASSERT_TRUE(host->runUntil([&] { return !dialog; }, 60 * 2));
        seconds(1);
        // With 1 before the row, the result must be 2; a repeated tap or late result that got
        // through would make it 3 or more. The second of waiting above lets a delayed grant show
        // up.
        EXPECT_EQ(row.grants(), before + 1);
        if (row.advName) {
            EXPECT_EQ(videosOf(row.advName), videos + 1);
        }
        // Clears reward popups so they don't cover the next row's dialog or add to its totals.
        collectPopups();
        seconds(0.5f);
    }
}

}  // namespace
}  // namespace colony::test
