// The super evolution offer (pages by the openings counter "554" and the opener, the
// callback once at disposal), the main-ant property offer (label and ad point by property,
// the raise without cost), and the two grandfather panels (video for coins only, random
// chest contents added to the inventory).
#include "OfferDialogWorld.h"
#include "framework/config/tez_db.h"
#include "framework/core/Tools.h"
#include "game/channel/mgrAdv.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/ui/dialogs/PanelAdGrandfatherChestDialog.h"
#include "game/ui/dialogs/PanelAdGrandfatherDialog.h"
#include "game/ui/dialogs/PanelAdMainPropertyUpDialog.h"
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"

namespace colony::test {
namespace {

// Opens the offer dialogs, drives them through their button handlers and simulated video results,
// and checks pages, labels, item amounts, sounds and time scale. A typical pass calls open(), acts
// on the dialog, then runs pastClose() so that the pointer turns false once the dialog is
// disposed. Item amounts, property levels and the list of dispatched videos outlive a single
// dialog, so the loops set or clear them for a case, or compare with a value read just before the
// act. The property levels come from the small table patched in during set-up.
class SuperEvolutionAndPropertyDialogs : public OfferDialogs {
protected:
    void SetUp() override {
        OfferDialogs::SetUp();
        // Two properties with two levels each. The level 1 targets 2 and 10 reappear as the labels
        // "+2" and "+10%" in the property test. The upgrade costs 50 and 30 are above zero, so a
        // raise made with no coins shows that the offer does not charge.
        patchTables(R"({"main_role_property_level_db": {
            "100": {"id": "100", "propertyType": 1, "level": 0, "targetValue": 0},
            "101": {"id": "101", "propertyType": 1, "level": 1, "targetValue": 2, "upgradeCost": 50},
            "200": {"id": "200", "propertyType": 2, "level": 0, "targetValue": 0},
            "201": {"id": "201", "propertyType": 2, "level": 1, "targetValue": 10, "upgradeCost": 30}
        }})");
        addContentPackage("base");
        // Registered for heardCount(), which the property test uses to check that one raise sends
        // this message once.
        watch({BASE_MSG::MSG_ROLE_AD_SUPER_UP_PROPERTY});
    }
    static int32_t opened() { return mItem::Inst->getItemAmount(ITEM_ID::HOLER_OPEN_SUPER_REVIVAL_UI_COUNT); }
    // A missing row gives -1, so a property without level data cannot pass for one at level 0.
    static int32_t level(const char* property) {
        const auto* row = mgrMainRole::getCurrPropertyLevelData(property);
        return row ? row->level : -1;
    }
};

TEST_F(SuperEvolutionAndPropertyDialogs, SuperEvolutionPageByEarlierOpeningsAndOpener) {
    struct Case {
        int32_t before;  // "554" at the opening
        bool hub;
        bool tipAgain;
        int32_t page;  // -1: the package's
    };
    // With no earlier opening the page is 1 for every mix of flags listed. One earlier opening
    // with tipAgain gives 2, with or without the hub; two from the hub give 3; three with neither
    // flag give 0.
    const Case cases[] = {{0, true, false, 1}, {0, false, true, 1}, {0, false, false, 1}, {1, false, true, 2},
                          {1, true, true, 2},  {2, true, false, 3}, {3, false, false, 0}};
    for (const Case& c : cases) {
        // Set before open(), because opening both reads the counter and raises it. With 2 stored,
        // the dialog picks page 3 and leaves 3 behind.
        mItem::Inst->setItem(ITEM_ID::HOLER_OPEN_SUPER_REVIVAL_UI_COUNT, c.before);
        auto p = open<PanelSuperRevivalDialog>(PanelSuperRevivalDialogContext{c.hub, c.tipAgain, nullptr});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->page(), c.page) << c.before << c.hub << c.tipAgain;
        EXPECT_EQ(opened(), c.before + 1) << "read before it grows";
        // Comparing two booleans checks both directions: the button has this title on page 3 and
        // must not have it on the other pages.
        EXPECT_EQ(p->buttonCloseAd->title() == "不了，谢谢", c.page == 3);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        p->on_click_buttonClose();
        pastClose();
        EXPECT_FALSE(p);
        // The dialog stops game time while it is open, and the scale must be back at 1 after
        // disposal, or the game would stay frozen behind a closed dialog.
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }
}

TEST_F(SuperEvolutionAndPropertyDialogs, SuperEvolutionSwitchOnTheReminderAndHubPagesOnly) {
    db::tez_db::b_only_show_ad_btn = 1;
    struct Case {
        int32_t before;
        bool hub;
        bool switched;
    };
    // Only the middle case switches: one earlier opening, opened from the hub. A first opening
    // from the hub and a second opening with neither flag keep their usual button although the
    // setting is on.
    for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{1, false, false}}) {
        mItem::Inst->setItem(ITEM_ID::HOLER_OPEN_SUPER_REVIVAL_UI_COUNT, c.before);
        auto p = open<PanelSuperRevivalDialog>(PanelSuperRevivalDialogContext{c.hub, false, nullptr});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->buttonClose->visible(), c.switched) << c.before << c.hub;
        // The two buttons exclude each other, so in each case exactly one of them is visible.
        EXPECT_EQ(!p->buttonCloseAdAgain->visible(), c.switched) << c.before << c.hub;
        // The handler is called directly, so the dialog closes the same way whichever button is
        // showing.
        p->on_click_buttonCloseAd();
        pastClose();
    }
}

TEST_F(SuperEvolutionAndPropertyDialogs, SuperEvolutionReportsOnceAtDisposal) {
    using Act = void (*)(PanelSuperRevivalDialog&);
    struct Case {
        // The lambdas in the table capture nothing, which lets them convert to this plain function
        // pointer; the dialog to act on comes in as the argument.
        const char* name;
        Act act;
        bool earned;
    };
    const Case cases[] = {
        {"video", [](PanelSuperRevivalDialog&) { OfferDialogs::succeed("ad_main_role_super_evolution"); }, true},
        {"free", [](PanelSuperRevivalDialog& p) { p.on_click_buttonFree(); }, true},
        {"close", [](PanelSuperRevivalDialog& p) { p.on_click_buttonClose(); }, false},
        {"no thanks", [](PanelSuperRevivalDialog& p) { p.on_click_buttonCloseAd(); }, false},
        {"no thanks again", [](PanelSuperRevivalDialog& p) { p.on_click_buttonCloseAdAgain(); }, false},
    };
    for (const Case& c : cases) {
        // Declared before the dialog opens and captured by reference, so it must live until the
        // disposal later in the same pass, when the callback writes to it.
        std::vector<bool> reports;
        auto p = open<PanelSuperRevivalDialog>(
            PanelSuperRevivalDialogContext{true, false, [&reports](bool b) { reports.push_back(b); }});
        ASSERT_TRUE(p);
        EXPECT_EQ(p->graphHolder->nativeObject() != nullptr, true) << "holder prepared";
        EXPECT_EQ(p->model.model(), nullptr) << "no model requested";
        // The dialog has to compare the point's name. If it took any success as its own, it would
        // already be closing here and the refusal cases could report true.
        succeed("ad_game_speed_up");  // another point's
        EXPECT_FALSE(p->isClosing());
        c.act(*p);
        EXPECT_TRUE(reports.empty()) << c.name << ": not before the disposal";
        pastClose();
        EXPECT_FALSE(p);
        // Comparing the whole list checks the value and the number of calls together: a second
        // report would make it two entries long.
        EXPECT_EQ(reports, std::vector<bool>{c.earned}) << c.name;
    }
    // A default context carries no callback, and the dialog must still open. Both reward buttons
    // ask for the same point with an empty parameter, and the first request does not block the
    // second.
    auto p = open<PanelSuperRevivalDialog>(PanelSuperRevivalDialogContext{});
    ASSERT_TRUE(p);
    p->on_click_buttonRewardAd();
    p->on_click_buttonRewardAdAgain();
    ASSERT_EQ(mgrAdv::dispatched.size(), 2u);
    for (const auto& d : mgrAdv::dispatched) {
        EXPECT_EQ(d.advName, "ad_main_role_super_evolution");
        EXPECT_EQ(d.param, "");
    }
}

TEST_F(SuperEvolutionAndPropertyDialogs, PropertyOfferRaisesItsPropertyWithoutCost) {
    struct Case {
        int32_t property;
        int32_t page;
        const char* advName;
        const char* labelName;
        const char* label;
    };
    // Pages do not follow the property numbers: property 1 is on page 1 and property 2 on page 0.
    // The carry label is a plain number, while the speed label ends in a percent sign.
    const Case cases[] = {{1, 1, "ad_main_role_property_carry_super_up", "carry", "+2"},
                          {2, 0, "ad_main_role_property_speed_super_up", "speed", "+10%"}};
    mItem::Inst->setItem("2", 0);  // no coins: the raise costs nothing
    hearSounds({"10230"});
    for (const Case& c : cases) {
        // Heard sounds pile up over both cases, so only the growth since this point counts. The
        // messages and dispatched videos are cleared instead and can be compared with fixed
        // numbers.
        const size_t heardBefore = soundsHeard().size();
        heard.clear();
        mgrAdv::dispatched.clear();
        const std::string prop = std::to_string(c.property);
        auto p = open<PanelAdMainPropertyUpDialog>(PanelAdMainPropertyUpDialogContext{c.property});
        ASSERT_TRUE(p);
        EXPECT_EQ(engine::Time::timeScale(), 1) << "does not pause";
        EXPECT_EQ(p->page(), c.page);
        EXPECT_EQ(p->advId, c.advName);
        auto* label = std::string(c.labelName) == "carry" ? p->labelCarryEffectValue.get() : p->labelSpeedEffectValue.get();
        EXPECT_EQ(label->text(), c.label);
        p->on_click_buttonRewardAd();
        ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
        EXPECT_EQ(mgrAdv::dispatched[0].advName, c.advName);
        // Sends the success of the opposite point: speed while carry is on offer, and carry while
        // speed is. Neither the level nor the sound count may move.
        succeed(c.property == 1 ? "ad_main_role_property_speed_super_up" : "ad_main_role_property_carry_super_up");
        EXPECT_EQ(level(prop.c_str()), 0) << "the other property's success";
        EXPECT_EQ(soundsHeard().size(), heardBefore) << "no sound before its own success";
        succeed(c.advName);
        // The repeat must do nothing. Level 1 is the highest in the patched table, so a second
        // raise might not show in the level; the sound and message counts would give it away.
        succeed(c.advName);
        EXPECT_EQ(level(prop.c_str()), 1);
        ASSERT_EQ(soundsHeard().size(), heardBefore + 1) << "once, for the one raise";
        EXPECT_EQ(soundsHeard().back(), "10230");
        EXPECT_TRUE(p->isClosing());
        // The message is counted only after two frames, so it need not arrive within the success
        // call itself.
        frames(2);
        EXPECT_EQ(heardCount(BASE_MSG::MSG_ROLE_AD_SUPER_UP_PROPERTY), 1);
        pastClose();
        EXPECT_FALSE(p);
    }
}

TEST_F(SuperEvolutionAndPropertyDialogs, PropertyOfferSwitchAndUnknownProperty) {
    db::tez_db::b_only_show_ad_btn = 1;
    auto p = open<PanelAdMainPropertyUpDialog>(PanelAdMainPropertyUpDialogContext{2});
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->buttonCloseAd->visible());
    EXPECT_TRUE(p->buttonBack->visible());
    p->on_click_buttonBack();
    pastClose();
    EXPECT_FALSE(p);
    // Leaving by the back button raises nothing, so the property is still at its starting level.
    EXPECT_EQ(level("2"), 0);

    // Property 3 (or no context): no label, no ad point, nothing raised; it still closes.
    for (std::any ctx : {std::any(PanelAdMainPropertyUpDialogContext{3}), std::any()}) {
        // An empty std::any holds no context at all, and the dialog must treat it like a property
        // it does not know instead of failing on the cast.
        auto q = open<PanelAdMainPropertyUpDialog>(ctx);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->advId, "");
        EXPECT_EQ(q->labelCarryEffectValue->text(), "+0");
        q->on_click_buttonRewardAd();
        EXPECT_TRUE(mgrAdv::dispatched.empty());
        // The empty name equals the empty advId, so a bare comparison of the two would match. The
        // dialog must still not take this as its own success.
        succeed("");
        EXPECT_FALSE(q->isClosing());
        q->on_click_buttonCloseAd();
        pastClose();
        EXPECT_FALSE(q);
    }
}

TEST_F(SuperEvolutionAndPropertyDialogs, GrandfatherVideoPlaysForCoinsOnlyAndItsButtonsDoNotClose) {
    auto p = open<PanelAdGrandfatherDialog>();
    ASSERT_TRUE(p);
    // The dialog is opened without a context, so the test fills its fields by hand and refreshUi()
    // draws them.
    p->itemId = "2";
    // Larger than 2147483647, the limit of a 32-bit integer, so the label is right only if the
    // amount stays 64-bit all the way to the text.
    p->amount = 5000000000LL;
    p->refreshUi();
    EXPECT_EQ(p->loaderIcon->url(), "ui://itemGot/coin");
    EXPECT_EQ(p->labelGotMoney->text(), "5000000000");
    p->on_click_buttonAd();
    ASSERT_EQ(mgrAdv::dispatched.size(), 1u);
    EXPECT_EQ(mgrAdv::dispatched[0].advName, "ad_grandfather");
    // Read after the request and before the success, so any difference afterwards could only be a
    // grant from the video.
    const int32_t coins = mItem::Inst->getItemAmount("2");
    succeed("ad_grandfather");
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins) << "grants nothing";

    p->itemId = "1";
    p->refreshUi();
    EXPECT_EQ(p->loaderIcon->url(), "ui://itemGot/diamond");
    p->on_click_buttonAd();
    // The list still holds the coin request from before, so a size of 1 means that the diamond
    // click added nothing.
    EXPECT_EQ(mgrAdv::dispatched.size(), 1u) << "no video for diamonds";
    p->on_click_buttonClose();
    p->on_click_buttonCloseAd();
    // Waits as long as a closing dialog would need; p staying valid shows that neither button
    // started a close.
    pastClose();
    EXPECT_TRUE(p);
    EXPECT_FALSE(p->isClosing());
}

TEST_F(SuperEvolutionAndPropertyDialogs, FirstChestGivesDiamondsUpTo39ElseCoinsAndASecondChestDoesNothing) {
    int diamondsSeen = 0, coinsSeen = 0;
    // Sixty seeds let both kinds of reward turn up, which the two checks after the loop confirm;
    // otherwise one branch could go untested.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        auto p = open<PanelAdGrandfatherChestDialog>();
        ASSERT_TRUE(p);
        EXPECT_EQ(pageOf(p.get()), 0);
        // The test makes the dialog's draws in advance: first the percentage, then the multiplier.
        // The order matters, because the same seed gives other values if the draws are swapped or
        // another one comes in between.
        engine::Random::seed(seed);
        const int32_t r = Tools::random(100);
        const int32_t times = Tools::random(5, 15);
        const std::string item = r <= 39 ? "1" : "2";
        // The limit is inclusive. With a multiplier of 7, a draw of 39 gives 7 diamonds, while a
        // draw of 40 gives 7 times the basic coin count in coins.
        const int32_t count = r <= 39 ? times : mgrGame::getBasicCoinMoneyCount() * times;
        const int32_t before = mItem::Inst->getItemAmount(item);
        // Seeded again so that the click repeats the two draws just made and its reward can be
        // compared exactly.
        engine::Random::seed(seed);
        p->on_click_buttonChest2();
        EXPECT_EQ(mItem::Inst->getItemAmount(item) - before, count) << seed;
        ASSERT_EQ(p->rewardDict.count("2"), 1u);
        EXPECT_EQ(p->rewardDict["2"].itemId, item);
        EXPECT_GE(times, 5);
        EXPECT_LE(times, 15);
        EXPECT_EQ(p->openedChestIdxList, std::vector<int32_t>{2});
        EXPECT_EQ(pageOf(p.get()), 1);
        (item == "1" ? diamondsSeen : coinsSeen)++;

        // Both amounts are taken after the first chest. The other chests and the video button must
        // then leave them alone, add no opened index and request no video.
        const int32_t d = mItem::Inst->getItemAmount("1"), c = mItem::Inst->getItemAmount("2");
        p->on_click_buttonChest1();
        p->on_click_buttonChest3();
        p->on_click_buttonAd();
        EXPECT_EQ(mItem::Inst->getItemAmount("1"), d);
        EXPECT_EQ(mItem::Inst->getItemAmount("2"), c);
        EXPECT_EQ(p->openedChestIdxList.size(), 1u);
        EXPECT_TRUE(mgrAdv::dispatched.empty());
        p->on_click_buttonClose();
        pastClose();
        EXPECT_FALSE(p);
    }
    EXPECT_GT(diamondsSeen, 0);
    EXPECT_GT(coinsSeen, 0);
}

TEST_F(SuperEvolutionAndPropertyDialogs, LaterChestsByVideoCountOnceThenDrawByTheLaterRule) {
    auto p = open<PanelAdGrandfatherChestDialog>();
    ASSERT_TRUE(p);
    // Calls openChest() directly, since the chest buttons do nothing once one chest is open. With
    // false as the second argument the video chest counter stays at 0.
    p->openChest(1, false);
    EXPECT_EQ(mgrGame::getAdGrandfatherAdOpenChestCount(), 0);
    p->openChest(2, true);
    EXPECT_EQ(mgrGame::getAdGrandfatherAdOpenChestCount(), 1) << "the first video chest is counted";
    EXPECT_EQ(pageOf(p.get()), 2);
    p->openChest(3, true);
    // The counter stays at 1 for the second chest opened with true, so it records that a video
    // chest was opened, not how many were.
    EXPECT_EQ(mgrGame::getAdGrandfatherAdOpenChestCount(), 1);
    EXPECT_EQ(p->openedChestIdxList, (std::vector<int32_t>{1, 2, 3}));
    for (const char* k : {"1", "2", "3"}) {
        const ItemInfo& got = p->rewardDict[k];
        EXPECT_TRUE(got.itemId == "1" || got.itemId == "2") << k;
        // No seed is set here, so only limits that hold for both items are checked: 5 diamonds is
        // the smallest reward and 15 times the basic coin count the largest.
        EXPECT_GE(got.count, 5) << k;
        EXPECT_LE(got.count, 15 * mgrGame::getBasicCoinMoneyCount()) << k;
    }
}

}  // namespace
}  // namespace colony::test
