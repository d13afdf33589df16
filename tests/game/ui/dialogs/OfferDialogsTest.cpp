// The rewarded-video offer dialogs: the shared pattern (pages, remote switch, watch button,
// success matched by the ad point's name, close buttons), the game pause held from load to
// disposal, nested pauses, and the main ant's speed-up offer.
#include "OfferDialogWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/channel/mgrAdv.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrMainRole.h"
#include "game/ui/dialogs/GamePause.h"
#include "framework/core/Tools.h"
#include "game/state/mgrBambooMap.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrOfflineReward.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/ui/dialogs/PanelAdDialog.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelEnemyCleanDialog.h"
#include "game/ui/dialogs/PanelGameSpeedUpDialog.h"
#include "game/ui/dialogs/PanelHireNannyDialog.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "game/ui/dialogs/PanelOfflineReward.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/ui/Controller.h"

#include <nlohmann/json.hpp>

namespace colony::test {
namespace {

// Drives the offer dialogs through their click handlers, reported video results and stepped time,
// then reads the outcome from widgets, save data and the engine's time scale. A typical case opens
// a dialog, taps, reports a video with succeed and waits with pastClose, after which the handle
// must test false because the dialog is gone. A tap on the watch button only puts a request on
// mgrAdv::dispatched; the grant comes with the success event. Counts live in shared static state
// such as mgrGame, mgrMainRole and mItem, so later steps of a test build on what earlier steps
// left there.
TEST_F(OfferDialogs, MainRoleSpeedUpIsFreeUntilTakenThenOffersTheVideo) {
    // Starts at 1 so that the 0 read after the free claim shows that the claim cleared it.
    mItem::Inst->setItem(ITEM_ID::MAIN_ROLE_AD_SPEED_UP_CD, 1);
    auto p = open<PanelMainRoleSpeedUpDialog>();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->isLoaded());
    EXPECT_EQ(p->page(), 0);
    EXPECT_TRUE(p->buttonFree->internalVisible());
    EXPECT_FALSE(p->buttonAd->internalVisible());
    // The handler is called directly, past the hidden button, so it has to check the page itself.
    p->on_click_buttonAd();  // not on this page
    EXPECT_TRUE(mgrAdv::dispatched.empty());

    p->on_click_buttonFree();
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 1);
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::MAIN_ROLE_AD_SPEED_UP_CD), 0);
    pastClose();
    EXPECT_FALSE(p);

    // The page is chosen at load from the number of speed-ups taken, which is now 1, so the second
    // opening lands on page 1.
    auto q = open<PanelMainRoleSpeedUpDialog>();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->page(), 1);
    EXPECT_TRUE(q->buttonAd->internalVisible());
    q->on_click_buttonFree();  // the free claim is gone
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 1);
    q->on_click_buttonAd();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_main_role_time_speed_up");
    EXPECT_EQ(mgrAdv::dispatched[0].param, "");
    frames(5);
    EXPECT_TRUE(q) << "stays open while the video plays";

    succeed("ad_game_speed_up");  // another point's success
    // Waits the full closing time, so a close wrongly started by the other point's success would
    // be over and seen by the next check.
    pastClose();
    ASSERT_TRUE(q);
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 1);
    succeed("ad_main_role_time_speed_up");
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 2);
    pastClose();
    EXPECT_FALSE(q);
}

// The no-thanks button gives way to the plain close button only when the switch is 1 and the paid
// page shows, which is the second row. On the free page the switch changes nothing.
TEST_F(OfferDialogs, OnlyAdSwitchHidesNoThanksOnThePaidPageOnly) {
    struct Case {
        // Only the value 1 switches the buttons: the row with 2 expects the same result as the row
        // with 0.
        int32_t sw;
        int32_t taken;  // speed-ups taken before: 0 shows the free page
        bool noThanks;    // own flags: the free page keeps the package's
        bool plainClose;
    };
    const Case cases[] = {{0, 1, true, false}, {1, 1, false, true}, {1, 0, true, false}, {2, 1, true, false}};
    for (const Case& c : cases) {
        db::tez_db::b_only_show_ad_btn = c.sw;
        // Written before the opening because the dialog picks its page from this count when it
        // loads.
        mgrMainRole::currSaveInfo.mainRoleAdSpeedUpCount = c.taken;
        auto p = open<PanelMainRoleSpeedUpDialog>();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->buttonCloseAd->visible(), c.noThanks) << c.sw << " " << c.taken;
        EXPECT_EQ(p->buttonClose->visible(), c.plainClose) << c.sw << " " << c.taken;
        p->on_click_buttonClose();
        pastClose();
        EXPECT_FALSE(p);
    }
    // The last row set the count to 1, so a grant made by its close would read 2 here.
    EXPECT_EQ(mgrMainRole::getMainRoleAdSpeedCount(), 1) << "closing grants nothing";
}

// The pause belongs to the panel's lifetime and not to the tap: halfway through the closing time
// the panel still exists and the time scale must still be 0.
TEST_F(OfferDialogs, APausingDialogHoldsTimeScaleZeroUntilItsDisposal) {
    auto p = open<PanelMainRoleSpeedUpDialog>();
    ASSERT_TRUE(p);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    p->on_click_buttonCloseAd();
    seconds(PanelBase::kCloseTime / 2);
    EXPECT_TRUE(p);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "still closing";
    pastClose();
    EXPECT_FALSE(p);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The pause is counted by holders. Two dialogs give 2, closing the upper one leaves 1 and the time
// scale at 0, and only the last disposal brings it back to 1.
TEST_F(OfferDialogs, TwoPausingDialogsKeepThePauseUntilBothAreGone) {
    auto lower = open<PanelMainRoleSpeedUpDialog>();
    auto upper = open<PanelMainRoleSpeedUpDialog>();
    ASSERT_TRUE(lower);
    ASSERT_TRUE(upper);
    EXPECT_EQ(GamePause::holders(), 2);
    upper->on_click_buttonClose();
    pastClose();
    EXPECT_FALSE(upper);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    lower->on_click_buttonClose();
    pastClose();
    EXPECT_FALSE(lower);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // If the count could fall to -1 here, the next dialog's hold would only bring it back to 0 and
    // the game would not pause.
    GamePause::release();  // an unmatched release changes nothing
    EXPECT_EQ(GamePause::holders(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The dialog takes the pending reward at load, offers it once as it is or three times over for a
// video, and hands the result to the reward queue. The coins are credited only when the player
// collects the popup that the queue opens.
TEST_F(OfferDialogs, OfflineRewardShowsTheCoinsOnceAndQueuesThemOnTheRewardQueue) {
    struct Case {
        bool video;
        // Coins expected on the popup: 1234 without the video, 1234 * 3 = 3702 with it.
        int32_t queued;
    };
    for (const Case c : {Case{false, 1234}, Case{true, 3702}}) {
        pendOfflineReward(61, 1234);
        // Must end at 1 in both rows, although each row sends its tap or its video success twice.
        int callbacks = 0;
        PanelOfflineRewardContext ctx{[&callbacks] { ++callbacks; }};
        auto p = open<PanelOfflineReward>(ctx);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->labelMoneyAmount->text(), "x" + Tools::formatNumber(1234));
        EXPECT_EQ(p->labelMoneyAmountAd->text(), "x" + Tools::formatNumber(3702));
        EXPECT_EQ(p->labelGoneTime->text(), "61");
        // Taking the reward out of the save at load means that a second opening cannot show the
        // same coins again.
        EXPECT_FALSE(mgrOfflineReward::getOfflineRewardCount()) << "cleared at load";
        EXPECT_EQ(engine::Time::timeScale(), 0);
        if (c.video) {
            p->on_click_buttonRewardAd();
            ASSERT_FALSE(mgrAdv::dispatched.empty());
            EXPECT_EQ(mgrAdv::dispatched.back().advName, "ad_offline_reward_more");
            succeed("ad_item_got_addition");  // not this dialog's point
            EXPECT_TRUE(p);
            succeed("ad_offline_reward_more");
            succeed("ad_offline_reward_more");  // a second success grants nothing more
        } else {
            p->on_click_buttonReward();
            // The second tap arrives while the dialog is already closing and must neither queue
            // the coins again nor repeat the callback.
            p->on_click_buttonReward();
        }
        pastClose();
        EXPECT_FALSE(p);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(engine::Time::timeScale(), 1);
        engine::Ref<PanelItemGet> got;
        // The popup may open some time after the dialog is gone, so the test polls for it. The
        // lambda assigns and tests in one expression, which leaves the found panel in got when the
        // wait ends.
        host->runUntil([&got] { return bool(got = engine::Ref<PanelItemGet>(Director::findPanel<PanelItemGet>())); }, 60);
        ASSERT_TRUE(got) << c.video;
        ASSERT_TRUE(got->info);
        EXPECT_EQ(got->info->itemId, "2");
        EXPECT_EQ(got->info->count, c.queued);
        // The popup carries its own video offer even when the coins were already tripled here.
        EXPECT_TRUE(got->info->bAdMore);
        // Read just before the popup is collected, so the final difference is exactly what that
        // tap credits.
        const int64_t coins = mItem::Inst->getItemAmount("2");
        frames(2);
        got->on_click_buttonReward();
        pastClose();
        EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + c.queued);
    }
}

// With nothing pending the dialog closes by itself within a few frames, holds no pause afterwards
// and still calls back once, so a caller that waits for the callback is not left hanging.
TEST_F(OfferDialogs, OfflineRewardWithoutAPendingRewardClosesAndStillCallsBack) {
    int callbacks = 0;
    PanelOfflineRewardContext ctx{[&callbacks] { ++callbacks; }};
    engine::Ref<PanelOfflineReward> p(Director::openPanel<PanelOfflineReward>(ctx));
    frames(3);
    EXPECT_FALSE(p);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(mgrAdv::dispatched.empty());
}

// The popup shows its video page only when the offer is set and the item has a table row. Item 999
// has the offer but no row, so it stays on page 0. The callback receives the ratio, 2 after a
// watched video and 1 otherwise.
TEST_F(OfferDialogs, ItemGotDoublesByItsVideoOnlyWhenOffered) {
    struct Case {
        const char* item;
        bool adMore;
        bool watch;
        int32_t page;
        const char* icon;
        // The label at the end of the case; the x10 rows start at x5 and change when the video
        // succeeds.
        const char* label;
        int32_t ratio;
    };
    const Case cases[] = {
        {"2", false, false, 0, "ui://itemGot/coin_hd", "x5", 1},
        {"2", true, false, 1, "ui://itemGot/coin_hd", "x5", 1},
        {"2", true, true, 1, "ui://itemGot/coin_hd", "x10", 2},
        {"1", true, true, 1, "ui://itemGot/diamond", "x10", 2},
        {"999", true, false, 0, "", "x1", 1},  // no row: the package's defaults
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.adMore ? " offered" : "") + (c.watch ? " watched" : ""));
        // Emptied per row so that the size checked below counts this row's request alone.
        mgrAdv::dispatched.clear();
        std::vector<int32_t> ratios;
        ItemInfo info;
        info.itemId = c.item;
        info.count = 5;
        info.bAdMore = c.adMore;
        info.cb = [&ratios](int32_t r) { ratios.push_back(r); };
        auto p = open<PanelItemGet>(info);
        ASSERT_TRUE(p);
        EXPECT_EQ(engine::Time::timeScale(), 1) << "does not pause";
        EXPECT_EQ(p->page(), c.page);
        EXPECT_EQ(p->imageIcon->url(), c.icon);
        // Before the video the plain amount of 5 shows, so rows that end at x10 are expected to
        // start at x5. Making one side a std::string compares the characters and not the pointers.
        EXPECT_EQ(p->labelAmount->text(), c.label == std::string("x10") ? "x5" : c.label);
        p->on_click_buttonRewardAd();
        EXPECT_EQ(mgrAdv::dispatched.size(), c.page == 1 ? 1u : 0u);
        if (c.watch) {
            // The offline dialog's point must not double this popup, which is the very one that
            // follows that dialog.
            succeed("ad_offline_reward_more");
            EXPECT_FALSE(p->bAded);
            succeed("ad_item_got_addition");
            EXPECT_TRUE(p->bAded);
            EXPECT_FALSE(p->buttonRewardAd->internalVisible());
            // The video's success also stores the current second as the time of the last such
            // reward.
            EXPECT_EQ(mgrGame::lastTriggerGotItemThreeRewardTime, Tools::nowSecond());
            frames(5);
            EXPECT_TRUE(p) << "the player still collects";
        } else if (c.page == 0) {
            succeed("ad_item_got_addition");  // not listening without the offer
            EXPECT_FALSE(p->bAded);
        }
        EXPECT_EQ(p->labelAmount->text(), c.label);
        p->on_click_buttonReward();
        // The second tap must not reach the callback: ratios has to hold exactly one entry.
        p->on_click_buttonReward();
        EXPECT_EQ(ratios, std::vector<int32_t>{c.ratio});
        pastClose();
        EXPECT_FALSE(p);
    }
}

// Opened without an ItemInfo, the popup keeps its default label, ignores the watch button and
// simply closes on collect.
TEST_F(OfferDialogs, ItemGotWithoutContextOnlyCloses) {
    auto p = open<PanelItemGet>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->labelAmount->text(), "x1");
    p->on_click_buttonRewardAd();
    EXPECT_TRUE(mgrAdv::dispatched.empty());
    p->on_click_buttonReward();
    pastClose();
    EXPECT_FALSE(p);
}

// One dialog sells all the speed-ups of the day. Each grant updates it in place and does not close
// it, so the page, the counter and the bars have to follow every claim.
TEST_F(OfferDialogs, GameSpeedUpIsFreeOnceThenSoldForVideosAndStaysOpen) {
    auto p = open<PanelGameSpeedUpDialog>();
    ASSERT_TRUE(p);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Openings are counted as an item amount, which goes from 0 to 1 here.
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::HOLER_OPEN_MAKE_SPEED_UI_COUNT), 1);
    EXPECT_EQ(p->page(), 0);
    EXPECT_EQ(p->buttonFree->title(), "免费2分钟");
    EXPECT_EQ(p->labelSpeededCount->text(), "0/5");
    for (auto* bar : p->listTag) EXPECT_EQ(bar->value(), 0);
    p->on_click_buttonSpeedUpAd();  // not on the free page
    EXPECT_TRUE(mgrAdv::dispatched.empty());

    p->on_click_buttonFree();
    EXPECT_EQ(mgrGame::getHistorySpeedUpCount(), 1);
    EXPECT_EQ(p->page(), 1) << "the video page right after the free grant";
    EXPECT_EQ(p->labelSpeededCount->text(), "1/5");
    // A fresh claim fills one bar: the first stands at 100 right after the free grant.
    EXPECT_EQ(p->listTag[0]->value(), 100);
    p->on_click_buttonFree();  // the free claim is gone
    EXPECT_EQ(mgrGame::getHistorySpeedUpCount(), 1);

    p->on_click_buttonSpeedUpAd();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_game_speed_up");
    succeed("ad_main_role_time_speed_up");
    EXPECT_EQ(mgrGame::getHistorySpeedUpCount(), 1);
    succeed("ad_game_speed_up");
    EXPECT_EQ(mgrGame::getHistorySpeedUpCount(), 2);
    EXPECT_EQ(p->labelSpeededCount->text(), "2/5");
    pastClose();
    EXPECT_TRUE(p) << "stays open";

    // The save is changed behind the dialog's back, so nothing shows until refresh reads it again.
    // After four claims the button offers the long speed-up of 12 hours.
    mgrGame::currSaveInfo.dailySpeedGameUpCout = 4;
    p->refresh();
    EXPECT_EQ(p->labelSpeededCount->text(), "4/5");
    EXPECT_EQ(p->buttonSpeedUpAd->title(), "加速12小时");
}

// The bars split the time left between them, first bar first. With 150 seconds left, a first bar
// of 120 seconds is full and the remaining 30 fill a quarter of the next: 30 / 120 = 25 %.
TEST_F(OfferDialogs, GameSpeedUpBarsShowTheWindowLeftEverySecond) {
    mItem::Inst->setItem(ITEM_ID::GAME_SPEED_UP_ADED_COUNT, 2);
    mgrGame::currSaveInfo.historySpeedGameUpCout = 2;
    auto p = open<PanelGameSpeedUpDialog>();
    ASSERT_TRUE(p);
    // Set after the dialog has loaded, so only the periodic redraw can bring this end time to the
    // bars.
    mgrGame::currSaveInfo.gameSpeedUpCompletedTime = Tools::nowSecond() + 150;
    seconds(1.05f);  // the one-second redraw, on real time while paused
    const std::vector<double> expected{100, 25, 0, 0, 0};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(p->listTag[i]->value(), expected[i], 1e-9) << i;
    EXPECT_EQ(p->labelLastTime->text(), Tools::formatTime(150, false));
    // An end time already past must show as empty bars and zero time, not as negative values.
    mgrGame::currSaveInfo.gameSpeedUpCompletedTime = Tools::nowSecond() - 1;
    seconds(1.0f);
    for (auto* bar : p->listTag) EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(p->labelLastTime->text(), Tools::formatTime(0, false));
}

// The lower bound of each step belongs to it: from 74 the ratio is 2, from 47 it is 3, from 18 it
// is 4 and below that 5. So 74 gives 2 while 73.9 gives 3. The bonus is 100 % of the amount per
// earlier claim, up to 200 %.
TEST_F(OfferDialogs, AntSupportRatioByNeedleAngle) {
    const std::pair<float, int32_t> cases[] = {{90, 2}, {74, 2}, {73.9f, 3}, {47, 3}, {18, 4}, {17.9f, 5}, {0, 5}};
    for (const auto& [deg, ratio] : cases) EXPECT_EQ(PanelAntSupportDialog::ratioAt(deg), ratio) << deg;
    EXPECT_EQ(PanelAntSupportDialog::bonusOf(0, 100), 0);
    EXPECT_EQ(PanelAntSupportDialog::bonusOf(1, 100), 100);
    EXPECT_EQ(PanelAntSupportDialog::bonusOf(5, 100), 200) << "capped at 200 %";
    EXPECT_EQ(PanelAntSupportDialog::bonusOf(1, 3), 3);
}

// The needle measures wall-clock time from lastMs, so it moves although the time scale is 0. The
// video must freeze it, and a failed video must let it go again.
TEST_F(OfferDialogs, AntSupportNeedleSwingsOnRealTimeWhilePausedAndStopsForTheVideo) {
    ItemInfo info;
    info.itemId = "2";
    info.count = 100;
    auto p = open<PanelAntSupportDialog>(info);
    ASSERT_TRUE(p);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::HOLER_OPEN_ANT_SUPPORT_UI_COUNT), 1);
    // Angle, direction and last time are set by hand so that the next step starts from a known
    // point, whatever the frames of the opening did.
    p->currRot = 0;
    p->rotFlag = 1;
    p->lastMs = Tools::nowMillisecond();
    engine::WallClock::advanceSeconds(0.1);
    p->needleStep();
    // 0.1 seconds moves the needle by 30 degrees. That lies between 18 and 47, so the ratio is 4
    // and the label shows 100 * 4 = 400.
    EXPECT_NEAR(p->currRot, 30, 1e-3);
    EXPECT_EQ(p->currRatio, 4);
    EXPECT_EQ(p->labelCount->text(), "X400");
    engine::WallClock::advanceSeconds(1.0);  // capped at 0.3 s: 90 degrees, then it turns
    p->needleStep();
    // 30 + 90 would be 120; the needle is held at the end of its range, 90, and its direction
    // flips for the next step.
    EXPECT_FLOAT_EQ(p->currRot, 90);
    EXPECT_EQ(p->rotFlag, -1);
    EXPECT_EQ(p->currRatio, 2);

    mgrGame::currSaveInfo.adedAntSupportCount = 1;  // the video page's tap
    p->on_click_buttonSpeedUpAd();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_grandfather");
    // The ratio at the moment of the tap travels with the request as text, here 2 for 90 degrees.
    EXPECT_EQ(mgrAdv::dispatched[0].param, "2");
    EXPECT_TRUE(p->bPause);
    const float stopped = p->currRot;
    // Time passes while the video is on, so an unchanged angle shows that the needle itself is
    // stopped.
    engine::WallClock::advanceSeconds(0.1);
    p->needleStep();
    EXPECT_EQ(p->currRot, stopped);
    AdvUserData fail;
    fail.advName = std::string("ad_grandfather");
    MavEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_FAIL, fail);
    EXPECT_FALSE(p->bPause) << "a failed video frees the needle";
    p->needleStep();
    EXPECT_NE(p->currRot, stopped);
    EXPECT_TRUE(p);
    p->on_click_buttonClose();
    pastClose();
    EXPECT_FALSE(p);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The rows run in order as five claims on one save, and each raises the count that the next one's
// bonus uses. The payout is 100 * ratio plus 100 per earlier claim, at most 200: the second row
// gives 200 + 100 = 300, the third 300 + 200 = 500.
TEST_F(OfferDialogs, AntSupportClaimsAddTheBonusOfEarlierClaims) {
    ItemInfo info;
    info.itemId = "2";
    info.count = 100;
    struct Claim {
        bool video;
        const char* param;  // what the video carries back
        int32_t ratioShown;
        int32_t queued;
    };
    const Claim claims[] = {
        {false, "", 5, 500},     // free at x5
        {true, "2", 2, 300},     // 100 % bonus + x2
        {true, "3", 3, 500},     // 200 % bonus + x3
        {true, "9", 4, 600},     // out of range: the ratio shown at the tap
        {true, "x", 5, 700},
    };
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.queued);
        auto p = open<PanelAntSupportDialog>(info);
        ASSERT_TRUE(p);
        // The bonus label appears only once there is an earlier claim to earn a bonus from.
        EXPECT_EQ(p->labelNextAddCount->visible(), mgrGame::getAdedAntSupportCount() > 0);
        p->bPause = true;  // hold the needle where the test puts it
        p->currRatio = c.ratioShown;
        if (c.video) {
            p->on_click_buttonFree();  // not on the video page
            p->on_click_buttonSpeedUpAd();
            // Rows 4 and 5 carry no usable ratio, so the dialog must fall back on the one kept at
            // the tap. Using this 2 instead, row 4 would pay 200 + 200 = 400 and not 600.
            p->currRatio = 2;  // the needle moved on meanwhile
            AdvUserData d;
            d.advName = std::string("ad_grandfather");
            d.param = std::string(c.param);
            MavEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, d);
        } else {
            p->on_click_buttonFree();
        }
        pastClose();
        EXPECT_FALSE(p);
        EXPECT_EQ(collectQueued(), c.queued);
    }
    EXPECT_EQ(mgrGame::getAdedAntSupportCount(), 5);
}

// Hiring depends on the video alone: the tap only sends the request, another point's success
// changes nothing, and the matching success grants the snail and closes the dialog.
TEST_F(OfferDialogs, HireNannyMakesTheSnailOwnedOnItsVideoAndCloses) {
    db::tez_db::b_only_show_ad_btn = 1;
    auto p = open<PanelHireNannyDialog>();
    ASSERT_TRUE(p);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(p->buttonCloseAd->visible());
    EXPECT_TRUE(p->buttonClose->visible());
    p->on_click_buttonAd();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_queen_hire_nanny");
    // Ownership is compared with its earlier value, so this step does not assume how the save
    // starts out.
    const bool before = mgrQueneDeliveryBuilding::isOwnedSnail();
    succeed("ad_grandfather");
    EXPECT_EQ(mgrQueneDeliveryBuilding::isOwnedSnail(), before);
    succeed("ad_queen_hire_nanny");
    EXPECT_TRUE(mgrQueneDeliveryBuilding::isOwnedSnail());
    pastClose();
    EXPECT_FALSE(p);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// One run ends by the video, the other by the no button. Each sends its answer twice, and exactly
// one of the two callbacks may run, once.
TEST_F(OfferDialogs, AdPromptShowsItsTextAndAnswersEachCallbackOnce) {
    for (const bool success : {true, false}) {
        int sure = 0, cancel = 0;
        // The cancel callback comes before the confirm callback in the context; swapping them
        // would still compile.
        PanelAdDialogContext ctx{"看视频领取", "ad_game_speed_up", [&cancel] { ++cancel; }, [&sure] { ++sure; }};
        auto p = open<PanelAdDialog>(ctx);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->text_desc->text(), "看视频领取");
        EXPECT_EQ(engine::Time::timeScale(), 1) << "does not pause";
        succeed("ad_grandfather");
        EXPECT_EQ(sure, 0);
        if (success) {
            succeed("ad_game_speed_up");
            succeed("ad_game_speed_up");
        } else {
            p->on_click_button_no();
            p->on_click_button_no();
        }
        pastClose();
        EXPECT_FALSE(p);
        EXPECT_EQ(sure, success ? 1 : 0);
        EXPECT_EQ(cancel, success ? 0 : 1);
    }
    engine::Ref<PanelAdDialog> bare(Director::openPanel<PanelAdDialog>());
    frames(3);
    EXPECT_FALSE(bare) << "closes without its context";
}

// Products beyond 32 bits stop at the limit and do not wrap: 1,000,000,000 * 3 is 3,000,000,000,
// above INT32_MAX, and the negative product stops at INT32_MIN in the same way.
TEST_F(OfferDialogs, SaturatedProductStaysInThirtyTwoBits) {
    EXPECT_EQ(OfferDialog::saturatedProduct(1234, 3), 3702);
    EXPECT_EQ(OfferDialog::saturatedProduct(INT32_MAX, 2), INT32_MAX);
    EXPECT_EQ(OfferDialog::saturatedProduct(1'000'000'000, 3), INT32_MAX);
    EXPECT_EQ(OfferDialog::saturatedProduct(-1'000'000'000, 3), INT32_MIN);
    EXPECT_EQ(OfferDialog::saturatedProduct(0, INT64_MAX), 0);
}

// Follows the dialog's timeline: after 2.1 seconds the previous level shows, by 2.8 the current
// one, and by 4.0 the completion event has fired once and the dialog closes without a tap.
TEST_F(OfferDialogs, EnemyCleanShowsThePreviousLevelThenTheCurrentOneAndCloses) {
    int completed = 0;
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_ALL_ENEMY_CLEAND_UI_TIP_COMPLETED, [&completed] { ++completed; });
    // Read before the opening, as the level that the dialog has to count up to.
    const int32_t level = mgrGame::getQuestCheckLevelId();
    auto p = open<PanelEnemyCleanDialog>();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->componentLv->visible());
    seconds(2.1f);
    EXPECT_TRUE(p->componentLv->visible());
    EXPECT_EQ(p->labelLevelCount->text(), std::to_string(level - 1));
    seconds(0.7f);
    EXPECT_EQ(p->labelLevelCount->text(), std::to_string(level));
    EXPECT_EQ(completed, 0);
    seconds(1.2f);
    EXPECT_EQ(completed, 1);
    pastClose();
    EXPECT_FALSE(p);
}

}  // namespace
}  // namespace colony::test
