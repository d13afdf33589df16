// The sign-in dialog and its day cells: the page for each state of the calendar with its
// offer statistic, signing by button and by each of the three videos (rewards through the
// reward queue, a skin day's skin after its popups), the pause, item "553", disposal.
#include <gtest/gtest.h>

#include "../../state/RewardWorld.h"
#include "VideoResults.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "game/channel/AdvUserData.h"
#include "game/channel/GameStatistics.h"
#include "game/channel/mgrAdv.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrSign.h"
#include "game/ui/dialogs/GamePause.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "game/ui/dialogs/PanelSign.h"
#include "game/ui/dialogs/PanelSkinGet.h"
#include "game/ui/hud/CustomItemSign.h"
#include "platform/engine/Files.h"
#include "platform/engine/Time.h"
#include "platform/engine/WallClock.h"
#include "platform/ui/Controller.h"

#include <nlohmann/json.hpp>

namespace colony::test {
namespace {

// Plays the sign-in calendar through the real dialog on small tables: seven reward days, the skin
// of day 7 and three video points. A test brings mgrSign to the wanted day by signing and moving
// the wall clock, opens the panel, then clicks or sends a video success and collects the popups
// that the reward queue opens one after another. The page, the cell looks and the item amounts
// then tell what was signed. The calendar record is static and is read when the panel fills
// itself, so days are arranged before open(), or fillData() is called afterwards.
const char* kTables = R"({
  "sign_db": {
    "1": {"id": "1", "pointId": "p1", "rewardItemIcon": "ui://base/icon_2", "rewardItemId": "2", "rewardCount": 100},
    "2": {"id": "2", "pointId": "p2", "rewardItemIcon": "ui://base/icon_1", "rewardItemId": "1", "rewardCount": 5},
    "3": {"id": "3", "pointId": "p3", "rewardItemId": "2", "rewardCount": 200},
    "4": {"id": "4", "pointId": "p4", "rewardItemId": "2", "rewardCount": 0},
    "5": {"id": "5", "pointId": "p5", "rewardItemId": "2", "rewardCount": 300},
    "6": {"id": "6", "pointId": "p6", "rewardItemId": "1", "rewardCount": 10, "bOnlyAdReward": true},
    "7": {"id": "7", "pointId": "p7", "rewardItemId": "302", "rewardCount": 1}
  },
  "cherry_dress_shape_db": {"302": {"id": "302", "type": 3, "name": "skin"}},
  "adv_db": {
    "ad_sign_reward": {"advName": "ad_sign_reward", "advType": "video", "defaultRate": 100, "tag": "ad_sign_reward"},
    "ad_sign_advance_reward": {"advName": "ad_sign_advance_reward", "advType": "video", "defaultRate": 100,
                               "tag": "ad_sign_advance_reward"},
    "ad_sign_force_reward": {"advName": "ad_sign_force_reward", "advType": "video", "defaultRate": 100,
                             "tag": "ad_sign_force_reward"}
  }
})";

// One day in seconds, the unit of advanceSeconds. A step of exactly this size keeps the time of
// day and changes the date.
constexpr double kDay = 86400;

// Builds on the reward world because a signed day pays out through popups, and the amounts are
// compared after those are collected.
class SignDialog : public RewardWorld {
protected:
    void SetUp() override {
        RewardWorld::SetUp();
        auto tables = nlohmann::json::parse(kTables);
        // kTables has no items of its own, so item_db is copied from the world's default tables
        // and row "553" is added before the whole set is installed.
        tables["item_db"] = nlohmann::json::parse(defaultTables())["item_db"];
        tables["item_db"]["553"] = {{"id", "553"}, {"type", 9}};
        withTables(tables.dump());
        // The tables are in place before these managers are created.
        start([](engine::GameObject* o) {
            o->addComponent<mgrSign>();
            o->addComponent<mgrBoxItem>();
            o->addComponent<mgrCherryTree>();
        });
        registerPopupPackage();
        // The package is read from the content folder of the source tree. Without that file the
        // assertion ends SetUp here.
        auto text = engine::Files::readText(sourceDir() + "/content/Assets/Game/kev/sign/sign_kez.bytes");
        ASSERT_TRUE(text);
        ASSERT_NE(ui::Packages::addPackage(*text, "Assets/Game/kev/sign/sign", nullptr), nullptr);
        // cellLook casts the dialog's children to the custom cell classes, so these are registered
        // before a panel is built.
        RegisterKez::registerClass();
        watch({BASE_MSG::MSG_PANEL_SIGN_CLOSED});
    }
    engine::Ref<PanelSign> open(std::any ctx = {}) {
        engine::Ref<PanelSign> p(Director::openPanel<PanelSign>(std::move(ctx)));
        frames(2);
        return p;
    }
    // A dialog without its page controller reads as -1 and fails the comparison.
    static int page(PanelSign* p) { return p->pages() ? p->pages()->selectedIndex() : -1; }
    // Reads 1 for the skin day while it can still be signed, and 0 in the other calendar states
    // tested here.
    static int c2(PanelSign* p) { return p->getResNode()->getController("c2")->selectedIndex(); }
    // The index counts from 0, so day 1 is "item0" and day 7 is "item6". C has to match the cell:
    // indexes 0 to 5 are CustomItemSign and 6 is CustomItemSignLarge. With the wrong class the
    // cast gives null and the result is -1.
    template <class C>
    static int cellLook(PanelSign* p, int index) {
        auto* c = dynamic_cast<C*>(p->getResNode()->getChild("item" + std::to_string(index)));
        return c ? c->getController("c1")->selectedIndex() : -1;
    }
    // Adds up the counts of the statistic keys that begin with the point's name and "-1", for
    // example "videoPointEvent-ad_sign_reward-1". Whatever follows that prefix in the key is
    // ignored.
    static int shownOffers(const std::string& advName) {
        int n = 0;
        for (const auto& [key, count] : GameStatistics::test_data)
            if (key.rfind("videoPointEvent-" + advName + "-1", 0) == 0) n += count;
        return n;
    }
    // Sends the success event with nothing but the point's name filled in. The dialog acts on it
    // even when no video was asked for before, so a test can send any point at any time.
    static void succeed(const char* advName) {
        AdvUserData d;
        d.advName = std::string(advName);
        MavEventDispatcher::DispatchEventImm(BASE_MSG::ADV_SHOW_SUC, d);
    }
    // Collects every popup the queue opens (at x1) and returns their lines in order.
    std::vector<std::string> collectAll() {
        std::vector<std::string> lines;
        // At most ten popups are taken, so a queue that refilled itself would end the loop and
        // fail the comparison instead of hanging the test.
        for (int guard = 0; guard < 10; ++guard) {
            // Gives the queue time to open its next popup after the last one was collected.
            frames(2);
            PanelBase* p = popup<PanelItemGet>();
            if (!p) p = popup<PanelSkinGet>();
            if (!p) break;
            // The context is copied before collect(), which closes the popup it belongs to.
            ItemInfo c = contextOf(p);
            lines.push_back(c.itemId + "x" + std::to_string(c.count));
            collect(p, 1);
        }
        // Lets the dialog react to the finished rewards before the test looks at its page and
        // cells.
        frames(2);
        return lines;
    }
    static void later(double s) { engine::WallClock::advanceSeconds(s); }
    // Signs the current day outside the dialog and moves to the next calendar day.
    static void signDaysBefore(int day) {
        // Expects the current day to be unsigned and not past the target. From a fresh record,
        // signDaysBefore(6) signs days 1 to 5 with a day's step after each, and leaves day 6
        // current and unsigned.
        while (mgrSign::getCurrSignDay() < day) {
            // A refused signing returns from this helper, which also keeps the loop from running
            // forever. The calling test goes on, so its own checks have to catch the wrong day.
            ASSERT_TRUE(mgrSign::sign(false));
            later(kDay);
        }
    }
    // Amounts are compared with a value taken earlier in the same test, so the starting stock does
    // not matter.
    static int64_t amount(const std::string& id) { return mItem::Inst->getItemAmount(id); }
};

TEST_F(SignDialog, PageAndOfferStatisticFollowTheCalendar) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int page;
        int c2;
        const char* offer;  // the page's own statistic, besides "ad_sign_reward"
    };
    // sign(false) takes the current day and sign(true) the next one early. Calling both on one
    // date gives PAGE_DONE_TODAY. Day 7 is the last row, so signing it leads to PAGE_ALL_DONE and
    // not to an offer for the next day.
    const std::vector<Case> cases = {
        {"day 1 not yet signed", [] {}, PanelSign::PAGE_SIGN, 0, nullptr},
        {"day 1 signed today", [] { mgrSign::sign(false); }, PanelSign::PAGE_NEXT_DAY, 0, "ad_sign_advance_reward"},
        {"next day taken early", [] { mgrSign::sign(false), mgrSign::sign(true); }, PanelSign::PAGE_DONE_TODAY, 0,
         nullptr},
        {"video-only day 6", [] { signDaysBefore(6); }, PanelSign::PAGE_VIDEO_ONLY, 0, "ad_sign_force_reward"},
        {"skin day 7", [] { signDaysBefore(7); }, PanelSign::PAGE_SIGN, 1, nullptr},
        {"day 7 signed", [] { signDaysBefore(7), mgrSign::sign(false); }, PanelSign::PAGE_ALL_DONE, 0, nullptr},
        {"past the table", [] { signDaysBefore(8); }, PanelSign::PAGE_ALL_DONE, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The record and the statistics start empty in each case, but the clock is not turned
        // back. An empty record begins at day 1 on whatever date the earlier cases have reached.
        mgrSign::currSaveInfo = {};
        GameStatistics::reset();
        // The calendar is arranged first, because opening the dialog both picks the page and
        // counts the offers.
        c.arrange();
        auto p = open();
        ASSERT_TRUE(p && p->isLoaded());
        EXPECT_EQ(page(p.get()), c.page);
        EXPECT_EQ(c2(p.get()), c.c2);
        // Opening counts this offer once in each of the states, even when the whole calendar is
        // done.
        EXPECT_EQ(shownOffers("ad_sign_reward"), 1);
        // A case without an offer expects 0 for both points; otherwise the named one must be 1 and
        // the other 0.
        for (const char* other : {"ad_sign_advance_reward", "ad_sign_force_reward"})
            EXPECT_EQ(shownOffers(other), c.offer && std::string(other) == c.offer ? 1 : 0) << other;
        // Closed before the next case, so that one dialog at a time is open.
        Director::closePanel(p.get());
        frames(2);
    }
}

TEST_F(SignDialog, SigningDayOneShowsOnePopupThenOffersTheNextDayWhoseVideoMovesTheCalendarOn) {
    // Set to 0, so the 1 read below comes from this single opening.
    mItem::Inst->setItem(ITEM_ID::HOLER_OPEN_SIGN_UI_COUNT, 0);
    bool called = false;
    PanelSignContext ctx;
    ctx.callback = [&called] { called = true; };
    const float scaleBefore = engine::Time::timeScale();
    auto p = open(ctx);
    ASSERT_TRUE(p && p->isLoaded());
    EXPECT_EQ(amount(ITEM_ID::HOLER_OPEN_SIGN_UI_COUNT), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "paused while open";
    // Cell 0 is day 1, which is current and not yet signed.
    EXPECT_EQ(cellLook<CustomItemSign>(p.get(), 0), SignCellLook::TODAY);
    auto* cell1 = dynamic_cast<CustomItemSign*>(p->getResNode()->getChild("item0"));
    ASSERT_NE(cell1, nullptr);
    EXPECT_EQ(cell1->labelAmount->text(), "x100");
    EXPECT_EQ(cell1->loaderIcon->url(), "ui://base/icon_2");
    EXPECT_EQ(cell1->getController("c2")->selectedIndex(), 0);
    // Day 4 has a reward count of 0, which is written out as "x0" and not hidden.
    EXPECT_EQ(dynamic_cast<CustomItemSign*>(p->getResNode()->getChild("item3"))->labelAmount->text(), "x0");

    const int64_t coins = amount("2");
    p->on_click_buttonSign();
    // The label is the item id and its count: row 1 gives 100 of item "2" in a single popup.
    EXPECT_EQ(collectAll(), std::vector<std::string>{"2x100"});
    EXPECT_EQ(amount("2"), coins + 100);
    EXPECT_EQ(page(p.get()), PanelSign::PAGE_NEXT_DAY) << "after MSG_SIGN_SUCESS";
    EXPECT_EQ(cellLook<CustomItemSign>(p.get(), 0), SignCellLook::TAKEN);
    // Day 2 becomes special because it can now be taken early by video.
    EXPECT_EQ(cellLook<CustomItemSign>(p.get(), 1), SignCellLook::SPECIAL);
    p->on_click_buttonSign();  // taken already
    EXPECT_TRUE(collectAll().empty());

    // The list of requested videos is static, so it is emptied before the click is counted.
    mgrAdv::dispatched.clear();
    p->on_click_buttonAdSignNextDay();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_sign_advance_reward");
    // The request carries the current day, 1, although the video pays for day 2: the popup below
    // is row 2, 5 of item "1".
    EXPECT_EQ(mgrAdv::dispatched[0].param, "1");
    const int64_t diamonds = amount("1");
    succeed("ad_sign_advance_reward");
    EXPECT_EQ(collectAll(), std::vector<std::string>{"1x5"});
    EXPECT_EQ(amount("1"), diamonds + 5);
    EXPECT_EQ(page(p.get()), PanelSign::PAGE_DONE_TODAY);
    EXPECT_EQ(cellLook<CustomItemSign>(p.get(), 1), SignCellLook::TAKEN);
    succeed("ad_sign_advance_reward");  // a second success the same day grants nothing
    EXPECT_TRUE(collectAll().empty());
    // The event is shared by the game's video points, so the dialog has to ignore names that are
    // not its own.
    succeed("ad_game_speed_up");  // not this dialog's
    EXPECT_TRUE(collectAll().empty());

    p->on_click_buttonBack();
    seconds(PanelBase::kCloseTime + 0.1f);
    EXPECT_FALSE(p);
    EXPECT_TRUE(called);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    (void)scaleBefore;
    // Another frame passes before the closing message is counted.
    frames(1);
    EXPECT_EQ(count(BASE_MSG::MSG_PANEL_SIGN_CLOSED), 1);
    // Days 1 and 2 were both signed on one date, so a single day's step leads to day 3: a day
    // taken early is not asked for again.
    later(kDay);
    EXPECT_EQ(mgrSign::getCurrSignDay(), 3);
}

TEST_F(SignDialog, TheDoubleVideoShowsTheRewardTwiceAndASuccessOnASignedDayShowsNothing) {
    auto p = open();
    ASSERT_TRUE(p);
    mgrAdv::dispatched.clear();
    p->on_click_buttonAdDouble();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_sign_reward");
    EXPECT_EQ(mgrAdv::dispatched[0].param, "1");
    const int64_t coins = amount("2");
    succeed("ad_sign_reward");
    // The doubled reward comes as two popups of 100, not as one of 200. The amount grows by 200 in
    // total.
    EXPECT_EQ(collectAll(), (std::vector<std::string>{"2x100", "2x100"}));
    EXPECT_EQ(amount("2"), coins + 200);
    // Day 1 is signed by now, so a repeated success pays nothing, and neither does the point meant
    // for video-only days.
    succeed("ad_sign_reward");
    succeed("ad_sign_force_reward");
    EXPECT_TRUE(collectAll().empty());
    EXPECT_EQ(amount("2"), coins + 200);
}

TEST_F(SignDialog, AVideoOnlyDaySignsThroughItsVideoAndASkinDayOwnsTheSkinAfterThePopups) {
    // Signs days 1 to 5, which makes day 6, the row with bOnlyAdReward, the current one.
    signDaysBefore(6);
    auto p = open();
    ASSERT_TRUE(p);
    ASSERT_EQ(page(p.get()), PanelSign::PAGE_VIDEO_ONLY);
    mgrAdv::dispatched.clear();
    p->on_click_buttonAdForceReward();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_sign_force_reward");
    // The parameter is again the current day, here 6.
    EXPECT_EQ(mgrAdv::dispatched[0].param, "6");
    succeed("ad_sign_force_reward");
    EXPECT_EQ(collectAll(), std::vector<std::string>{"1x10"});
    EXPECT_TRUE(mgrSign::isRewardedDay(6));

    // The date changes while the dialog stays open. The test calls fillData() itself to move the
    // page on to day 7.
    later(kDay);
    p->fillData();
    ASSERT_EQ(page(p.get()), PanelSign::PAGE_SIGN);
    EXPECT_EQ(c2(p.get()), 1);
    EXPECT_EQ(cellLook<CustomItemSignLarge>(p.get(), 6), SignCellLook::TODAY);
    // Checked first, so that owning the skin later can be put down to this signing.
    ASSERT_FALSE(mgrCherryTree::isOwnedDress("302"));
    p->on_click_buttonSign();
    EXPECT_EQ(collectAll(), std::vector<std::string>{"302x1"});
    // Ownership is read after collectAll(), once the skin's popup has been collected.
    EXPECT_TRUE(mgrCherryTree::isOwnedDress("302"));
    EXPECT_EQ(page(p.get()), PanelSign::PAGE_ALL_DONE);
    EXPECT_EQ(cellLook<CustomItemSignLarge>(p.get(), 6), SignCellLook::TAKEN);
}

TEST_F(SignDialog, CellLooksForAnAdvanceAndPastTheTable) {
    // Days 1 and 2 are signed on earlier dates and day 3 today. That makes day 4, at index 3, the
    // one that can be taken early, while day 5 still lies in the future.
    signDaysBefore(3);
    mgrSign::sign(false);  // day 3 taken
    auto p = open();
    ASSERT_TRUE(p);
    EXPECT_EQ(cellLook<CustomItemSign>(p.get(), 1), SignCellLook::TAKEN);
    EXPECT_EQ(cellLook<CustomItemSign>(p.get(), 3), SignCellLook::SPECIAL);
    EXPECT_EQ(cellLook<CustomItemSign>(p.get(), 4), SignCellLook::FUTURE);
    succeed("ad_sign_advance_reward");
    // The result is not compared: day 4 has a count of 0, and the point here is the cell's look.
    collectAll();
    EXPECT_EQ(cellLook<CustomItemSign>(p.get(), 3), SignCellLook::TAKEN);
    Director::closePanel(p.get());
    frames(2);

    // Day 7 missed: every normal cell taken, the large one missed; then taken.
    for (int d = 5; d <= 7; ++d) mgrSign::getSignData().erase(std::to_string(d));
    // With day 7 as the last signed day and a time of 0, long past, the current day becomes 8, one
    // beyond the table. The assertion below confirms this before the dialog opens.
    mgrSign::currSaveInfo.signedDay = 7;
    mgrSign::currSaveInfo.signedTime = 0;
    ASSERT_EQ(mgrSign::getCurrSignDay(), 8);
    auto q = open();
    ASSERT_TRUE(q);
    // Days 5 and 6 have no record any more and still look taken, so past the table a normal cell
    // does not show whether its day was really signed.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(cellLook<CustomItemSign>(q.get(), i), SignCellLook::TAKEN) << i;
    // The large cell does depend on its record: SPECIAL marks day 7 as missed.
    EXPECT_EQ(cellLook<CustomItemSignLarge>(q.get(), 6), SignCellLook::SPECIAL);
    // Writes the record directly, as day 7 is no longer the current day, and lets fillData() draw
    // the cell again.
    mgrSign::getSignData()["7"].bRewarded = true;
    q->fillData();
    EXPECT_EQ(cellLook<CustomItemSignLarge>(q.get(), 6), SignCellLook::TAKEN);
}

// The three click actions of a normal day cell: the reward signs today once through the
// reward queue, the video asks for "ad_sign_reward" with the cell's day, and "not arrived
// yet" only logs.
TEST_F(SignDialog, DayCellClicksSignTodayOnceAskForTheVideoOrOnlyLog) {
    auto p = open();
    ASSERT_TRUE(p);
    // Both cells belong to the panel, so these plain pointers are good only while p is alive.
    auto* today = dynamic_cast<CustomItemSign*>(p->getResNode()->getChild("item0"));
    auto* tomorrow = dynamic_cast<CustomItemSign*>(p->getResNode()->getChild("item1"));
    ASSERT_TRUE(today && tomorrow);

    const int64_t coins = amount("2");
    // The cell signs on its own, without the dialog's sign button, yet pays through the same
    // queue.
    today->on_click_buttonReward();
    EXPECT_TRUE(log->contains("---> on_click_buttonReward"));
    EXPECT_EQ(collectAll(), std::vector<std::string>{"2x100"});
    EXPECT_EQ(amount("2"), coins + 100);
    EXPECT_TRUE(mgrSign::isRewardedDay(1));
    today->on_click_buttonReward();  // today is taken: nothing more
    EXPECT_TRUE(collectAll().empty());
    EXPECT_EQ(amount("2"), coins + 100);

    mgrAdv::dispatched.clear();
    tomorrow->on_click_buttonRewardAd();
    EXPECT_TRUE(log->contains("---> on_click_buttonRewardAd"));
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_sign_reward");
    // The cell sends its own day, 2, while the dialog's buttons send the current day.
    EXPECT_EQ(mgrAdv::dispatched[0].param, "2");

    tomorrow->on_click_buttonUnarrived();
    EXPECT_TRUE(log->contains("---> on_click_buttonUnarrived"));
    // Still the one request from the click before, so this click added none.
    EXPECT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_TRUE(collectAll().empty());
    EXPECT_FALSE(mgrSign::isRewardedDay(2));
}

// A failed or skipped video of any of the dialog's three points signs nothing and shows no
// reward; the dialog stays as it was.
TEST_F(SignDialog, AFailedOrSkippedVideoSignsNothing) {
    auto p = open();
    ASSERT_TRUE(p && p->isLoaded());
    const int shownPage = page(p.get());
    // A snapshot of the saved state, which has to be the same after each failed or skipped video.
    const std::string before = video::savedState();
    // The results are sent for all three points, including those whose button is not on the page
    // shown, so the outcome is checked independently of the page.
    for (const char* advName : {"ad_sign_reward", "ad_sign_advance_reward", "ad_sign_force_reward"}) {
        SCOPED_TRACE(advName);
        video::fail(advName, "1");
        video::skip(advName, "1");
        EXPECT_TRUE(collectAll().empty());
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->isClosing());
        EXPECT_EQ(page(p.get()), shownPage);
        EXPECT_EQ(video::savedState(), before);
    }
    EXPECT_FALSE(mgrSign::isRewardedDay(1));
}

TEST_F(SignDialog, ADayWithoutARowAndAWrongContextAreLoggedAndTheDialogStillWorks) {
    // sign_db now has a row for day 1 alone, so the other cells have nothing to show and the
    // missing rows are logged.
    withTables(R"({"sign_db": {"1": {"id": "1", "pointId": "p1", "rewardItemId": "2", "rewardCount": 100}}})");
    // A string in place of a PanelSignContext leaves ctx empty. The dialog must open, sign and
    // close without it.
    auto p = open(std::string("not a context"));
    ASSERT_TRUE(p && p->isLoaded());
    EXPECT_FALSE(p->ctx);
    EXPECT_TRUE(log->contains("no sign_db row for day 2"));
    p->on_click_buttonSign();
    EXPECT_EQ(collectAll(), std::vector<std::string>{"2x100"});
    // Day 1 is also the last day here, so signing it skips the next-day offer.
    EXPECT_EQ(page(p.get()), PanelSign::PAGE_ALL_DONE) << "the last row of a one-day table";
    Director::closePanel(p.get());
    frames(2);
    // Closing through Director, and not by the dialog's own button, also has to lift the pause.
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace colony::test
