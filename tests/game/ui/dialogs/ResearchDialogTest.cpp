// The research dialog: frame (tabs, locks, pause, the one-second loop on real time, due
// researches announced once, "550" at close), skins, ability cards and ring, research tree
// and nanny tab, the completion dialog, and bad input from tables, videos and downloads.

#include "ResearchDialogWorld.h"
#include "VideoResults.h"

#include <cmath>

namespace colony::test {
namespace {

// ---- frame ----

TEST_F(ResearchDialogs, TabsShowTheirLocksAndToastsAndClosingRestoresTimeAndMarks550) {
    auto p = open();
    ASSERT_TRUE(p);
    // Zero means the open dialog has stopped game time, so what moves from here on must run on
    // real time.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(p->currentTabIndex, 0);
    // Read over this test, page 2 marks the selected tab, 1 an open tab and 0 a locked one, in the
    // order of tabs 1 to 4.
    EXPECT_EQ(tabPages(p.get()), (std::vector<int>{2, 1, 0, 0}));
    p->on_click_buttonTab3();
    p->on_click_buttonTab4();
    // A click on a locked tab shows its unlock condition as a toast and leaves the selection where
    // it was, hence index 0 on the next line.
    EXPECT_EQ(toasts, (std::vector<std::string>{"所有蚂蚁10级后解锁", "至少在蚁后房间收养一只"}));
    EXPECT_EQ(p->currentTabIndex, 0);
    p->on_click_buttonTab2();
    EXPECT_EQ(toasts.size(), 2u) << "the ability tab has no lock";
    EXPECT_EQ(p->currentTabIndex, 1);
    EXPECT_EQ(page(p->getResNode(), "c1"), 1);
    EXPECT_EQ(tabPages(p.get()), (std::vector<int>{1, 2, 0, 0}));

    // The two locks are separate: role levels open tab 3, the owned snail opens tab 4. The dialog
    // is already open here, so the lock pages must follow the state without a reopen.
    unlockResearchTab();
    mgrQueneDeliveryBuilding::currSaveInfo.bOwnedSnail = true;
    p->on_click_buttonTab4();
    EXPECT_EQ(p->currentTabIndex, 3);
    EXPECT_EQ(tabPages(p.get()), (std::vector<int>{1, 1, 1, 2}));

    // Still 0 with the dialog open for a while, then 1 after the close: the count is taken when
    // the dialog closes, not when it opens.
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::HOLER_OPEN_RESEARCH_UI_COUNT), 0);
    p->on_click_buttonClose();
    pastClose();
    EXPECT_FALSE(p);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::HOLER_OPEN_RESEARCH_UI_COUNT), 1);
}

TEST_F(ResearchDialogs, TwoDueResearchesGiveTwoCompletionDialogsEachCompletingItsOwnOnce) {
    mgrResearch::addResearchById("a0");
    mgrResearch::addResearchById("b0");
    // a0 takes 60 seconds and b0 takes 90, so 100 makes both due before the dialog opens.
    engine::WallClock::advanceSeconds(100);
    int completions = 0;
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_RESEARCH_ITEM_COMPLETED, [&completions] { ++completions; });
    auto p = open();
    ASSERT_TRUE(p);
    std::vector<std::string> done;
    for (int i = 0; i < 2; ++i) {
        // The Ref goes empty when its panel is disposed. The wait fills it with the dialog now
        // showing, and the check at the end of the round proves that one gone before the next is
        // looked for.
        engine::Ref<PanelResearchCompleteDialog> c;
        host->runUntil([&c] { return bool(c = engine::Ref<PanelResearchCompleteDialog>(
                                              Director::findPanel<PanelResearchCompleteDialog>())); },
                       120);
        ASSERT_TRUE(c) << i;
        frames(2);
        // The test takes whichever research comes first and derives the expected name and icon
        // from its id, so it does not depend on the order of announcement.
        const std::string id = c->ctx.researchId;
        EXPECT_EQ(c->labelResearch->text(), "研究完成：" + std::string(id == "a0" ? "虫肉" : "挖掘"));
        EXPECT_EQ(c->loaderIcon->url(), id == "a0" ? "ui://research/type_1" : "ui://research/type_2");
        EXPECT_EQ(c->labelDesc->text(), id + " desc");
        c->on_click_buttonOk();
        EXPECT_TRUE(mgrResearch::isResearched(id));
        EXPECT_FALSE(mgrResearch::isResearching(id));
        done.push_back(id);
        frames(30);
        EXPECT_FALSE(c);
    }
    // Sorted because the order is left open. Had one research been announced twice, the list would
    // hold the same id two times and fail here.
    std::sort(done.begin(), done.end());
    EXPECT_EQ(done, (std::vector<std::string>{"a0", "b0"}));
    // Long enough for the one-second loop to come round twice more, which would bring back a
    // dialog for a research not marked as announced.
    seconds(2.5f);
    EXPECT_EQ(Director::findPanel<PanelResearchCompleteDialog>(), nullptr) << "each is announced once";
    EXPECT_EQ(completions, 2);
}

TEST_F(ResearchDialogs, LeftTimeFallsInRealTimeWhilePausedAndADueResearchIsAnnouncedFromAnyTab) {
    unlockResearchTab();
    mItem::Inst->setItem(ITEM_ID::DIAMOND, 100);
    auto p = open();
    ASSERT_TRUE(p);
    p->on_click_buttonTab3();
    frames(2);  // the queued selection of the layer's first entry
    ASSERT_EQ(p->currResearchId, "a0");
    p->on_click_buttonResearchLvup();
    // a0 costs 5, so 100 becomes 95. The second click below meets a running research and must not
    // charge again.
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::DIAMOND), 95);
    ASSERT_TRUE(mgrResearch::isResearching("a0"));
    EXPECT_EQ(page(p->getResNode(), "c3"), 1);
    p->on_click_buttonResearchLvup();
    EXPECT_EQ(toasts.back(), "研究中...");
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::DIAMOND), 95);

    ASSERT_EQ(engine::Time::timeScale(), 0);
    // The wall clock is moved by hand and the frames then give the one-second loop time to notice.
    // With 15 of 60 seconds gone, 45 are left and the bar stands at 15 / 60 = 25 percent.
    engine::WallClock::advanceSeconds(15);
    seconds(1.1f);
    EXPECT_EQ(p->labelResearchingLeftTime->text(), Tools::formatTime(45, false));
    EXPECT_NEAR(p->progressResearching->value(), 25.0, 1e-9);

    p->on_click_buttonTab1();
    // 15 + 50 = 65 seconds passes a0's 60. Nothing is open right after the jump because no frame
    // has run yet; the loop finds the due research, and does so with tab 1 in front.
    engine::WallClock::advanceSeconds(50);
    EXPECT_EQ(Director::findPanel<PanelResearchCompleteDialog>(), nullptr);
    seconds(1.1f);
    auto* c = Director::findPanel<PanelResearchCompleteDialog>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ctx.researchId, "a0");
}

TEST_F(ResearchDialogs, TheCompletionCallbackRunsOnceWhetherOkOrDisposal) {
    int calls = 0;
    // One round closes the dialog by its button, the other by disposal alone. A callback run by OK
    // and again by the disposal that follows would make the total 3 instead of 2.
    for (bool ok : {true, false}) {
        PanelResearchCompleteDialogContext ctx;
        ctx.researchId = "a0";
        ctx.callback = [&calls] { ++calls; };
        engine::Ref<PanelResearchCompleteDialog> c(Director::openPanel<PanelResearchCompleteDialog>(ctx));
        frames(3);
        ASSERT_TRUE(c);
        if (ok)
            c->on_click_buttonOk();
        else
            Director::closePanel(c.get());
        frames(5);
        EXPECT_FALSE(c);
    }
    EXPECT_EQ(calls, 2);
}

// ---- skins ----

TEST_F(ResearchDialogs, SkinsSortByNumberAndSellTicketsForDiamondsAndVideos) {
    // Compared as numbers, 99 comes before 101; as strings "101" would lead. 601 is missing
    // because its row has type 4, while the three listed have type 3.
    EXPECT_EQ(PanelResearchDialog::sortedSkinIds(), (std::vector<std::string>{"99", "101", "305"}));
    mItem::Inst->setItem(ITEM_ID::DIAMOND, 40);
    auto p = open();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->selectedSkinId, "99");
    ASSERT_EQ(p->listSkin->numItems(), 3);
    auto* first = skinCell(p.get(), 0);
    auto* both = skinCell(p.get(), 1);
    ASSERT_TRUE(first && both);
    EXPECT_EQ(page(first, "c4"), 1);
    EXPECT_EQ(page(first, "c2"), 1) << "owned by default";
    EXPECT_EQ(page(first, "c5"), 1);
    EXPECT_EQ(both->skinId, "101");
    // Row 101 has both a speed bonus of 5 and a carry bonus of 2, yet the label names the speed
    // alone. Row 305 has just the carry bonus, so its cell shows that one.
    EXPECT_EQ(both->labelProperty->text(), "速度+5%");
    EXPECT_EQ(page(both, "c6"), 1);
    EXPECT_EQ(page(both, "c5"), 0);
    EXPECT_EQ(page(both, "c1"), 2);
    EXPECT_EQ(page(both, "c7"), 1);
    EXPECT_EQ(both->buttonBuy->title(), "3");
    EXPECT_EQ(skinCell(p.get(), 2)->labelProperty->text(), "搬运+1");
    EXPECT_EQ(p->labelSkinTicketCount->text(), "x0");
    EXPECT_EQ(p->buttonSkinMoney->getChild("cost")->text(), "x30");
    ASSERT_TRUE(p->currSkinRoleObject);
    EXPECT_EQ(p->currSkinRoleObject->transform().localScale().x, 3);

    p->on_click_buttonSkinMoney();
    // The price of 30 is charged at the click, 40 - 30 = 10, but the ticket and the next price of
    // 60 arrive only when the reward popup is collected.
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::DIAMOND), 10);
    EXPECT_EQ(p->buttonSkinMoney->getChild("cost")->text(), "x30") << "the next price waits for the ticket";
    ASSERT_TRUE(collect<PanelItemGet>());
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::SKIN_TICKET), 1);
    EXPECT_EQ(p->buttonSkinMoney->getChild("cost")->text(), "x60");
    EXPECT_EQ(p->labelSkinTicketCount->text(), "x1");
    // 10 diamonds do not cover the new price of 60, so the click ends in a toast and the balance
    // stays.
    p->on_click_buttonSkinMoney();
    EXPECT_EQ(toasts.back(), "蓝水晶不足");
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::DIAMOND), 10);

    p->on_click_buttonSkinAd();
    ASSERT_FALSE(mgrAdv::dispatched.empty());
    EXPECT_EQ(mgrAdv::dispatched.back().advName, "ad_main_role_get_skin");
    // The click only asks for a video. The ticket comes from the success event, sent here by hand,
    // and again passes through the reward popup.
    succeed("ad_main_role_get_skin");
    ASSERT_TRUE(collect<PanelItemGet>());
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::SKIN_TICKET), 2);
    EXPECT_EQ(p->labelSkinTicketCount->text(), "x2");
}

// ---- ability ----

TEST_F(ResearchDialogs, CardPagesFollowCoinsAndTheTwoVideoOffers) {
    db::tez_db::b_open_three_ratio_reward = 1;
    auto p = open();
    ASSERT_TRUE(p);
    p->on_click_buttonTab2();
    auto* card = p->frontCard();
    ASSERT_NE(card, nullptr);
    struct Case {
        int coins;
        bool threeOpen, threeActive, oneActive;
        int page, badge;
    };
    // The next level costs 100, so 100 coins select the coin page 1 whatever videos are on offer.
    // One coin short, the triple video gives page 3 if it is both open and active, else the single
    // video gives page 2. With no video left the card falls back to page 1 with its badge off.
    const Case cases[] = {{100, true, true, true, 1, 1}, {99, true, true, true, 3, -2},
                          {99, false, true, true, 2, -2}, {99, true, false, true, 2, -2},
                          {99, false, false, false, 1, 0}};
    for (const Case& c : cases) {
        mItem::Inst->setItem(ITEM_ID::COIN, c.coins);
        card->bCanThreeAdLvup = c.threeOpen;
        card->bLvupThreeAdAction = c.threeActive;
        card->bLvupAdAction = c.oneActive;
        // The flags are set directly on the card, which does not redraw by itself, so the refresh
        // is forced before the page is read.
        card->refreshBtn(true);
        EXPECT_EQ(page(card, "c1"), c.page) << c.coins << c.threeOpen << c.threeActive << c.oneActive;
        // A negative badge in the table means the case does not check it, because the badge
        // belongs to the coin button.
        if (c.badge >= 0) {
            EXPECT_EQ(page(card->buttonLvUp.get(), "badge"), c.badge);
        }
    }
    // The price is the upgradeCost in the row of the level to be reached: 100 in row 1001, not the
    // 0 of the current row 1000.
    EXPECT_EQ(card->buttonLvUp->getChild("amount")->text(), "100");
    // The rows of role type 1 end at level 2, so there is no next row to price. The frames let the
    // card react to the level change.
    mgrMainRole::setRoleTypeLevel(1, 2);
    frames(2);
    EXPECT_EQ(page(card, "c1"), 0) << "top level";

    // The three-level offer: opened by a one-level video, closed by a role type change.
    mgrMainRole::setRoleTypeLevel(1, 0);
    // Without coins the coin page cannot win, so the page below shows which video offer is open.
    mItem::Inst->setItem(ITEM_ID::COIN, 0);
    card->bCanThreeAdLvup = false;
    card->bLvupAdAction = card->bLvupThreeAdAction = true;
    frames(2);
    succeed("ad_research_nengli_lvup", "1");
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(1), 1);
    EXPECT_TRUE(card->bCanThreeAdLvup);
    frames(2);
    EXPECT_EQ(page(card, "c1"), 3);
    // Moving the card to another role type withdraws the triple offer, and with 0 coins the single
    // video page 2 is what remains.
    card->setItemInfo(2, {1, 2, 3});
    EXPECT_FALSE(card->bCanThreeAdLvup);
    EXPECT_EQ(page(card, "c1"), 2);

    // With the switch at 0, the same single video that opened the triple offer above must leave it
    // shut.
    db::tez_db::b_open_three_ratio_reward = 0;
    card->setItemInfo(1, {1});
    succeed("ad_research_nengli_lvup", "1");
    EXPECT_FALSE(card->bCanThreeAdLvup) << "switch off";
}

TEST_F(ResearchDialogs, CoinAndVideoUpgrades) {
    auto p = open();
    ASSERT_TRUE(p);
    p->on_click_buttonTab2();
    // One coin below the price of 100: a toast and no level. With 150 the upgrade goes through and
    // leaves 50.
    mItem::Inst->setItem(ITEM_ID::COIN, 99);
    p->frontCard()->on_click_buttonLvUp();
    EXPECT_EQ(toasts.back(), "钱不够~");
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(1), 0);
    mItem::Inst->setItem(ITEM_ID::COIN, 150);
    p->frontCard()->on_click_buttonLvUp();
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(1), 1);
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::COIN), 50);
    EXPECT_EQ(toasts.back(), "升级成功");

    // The click sends the front card's role type as the parameter. No level follows yet, since the
    // upgrade is done when the success event brings that parameter back.
    p->frontCard()->on_click_buttonAd();
    EXPECT_EQ(mgrAdv::dispatched.back().advName, "ad_research_nengli_lvup");
    EXPECT_EQ(mgrAdv::dispatched.back().param, "1");
    toasts.clear();
    frames(5);
    // The baseline is read after a few frames so that the effect of the coin upgrade is already
    // counted. Only the growth is compared, and a video worth two levels must add one effect and
    // one toast, not two.
    const size_t effects = p->effs.effs[PanelResearchDialog::LVUP_EFFECT].size();
    // Role type 3 at level 1 of 3: a triple video raises it two levels.
    mgrMainRole::setRoleTypeLevel(3, 1);
    succeed("ad_research_nengli_lvup_three", "3");
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(3), 3);
    EXPECT_EQ(toasts, (std::vector<std::string>{"升级成功"}));
    frames(3);
    EXPECT_EQ(p->effs.effs[PanelResearchDialog::LVUP_EFFECT].size(), effects + 1);
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::COIN), 50) << "videos cost nothing";

    // Bad parameters grant nothing.
    for (const char* bad : {"5", "abc", "", "7"}) succeed("ad_research_nengli_lvup", std::string(bad));
    // Sent with no parameter at all, which differs from an empty one. Like the values above, it
    // must leave level and toasts as they were; 5 and 7 are numbers but have no level rows.
    succeed("ad_research_nengli_lvup");
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(1), 1);
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(ResearchDialogs, TheRingTurnsTheShortWayAndTapsDuringASlideAreDropped) {
    auto p = open();
    ASSERT_TRUE(p);
    p->on_click_buttonTab2();
    frames(2);
    ASSERT_TRUE(p->roleContainerObject);
    ASSERT_EQ(p->roleObjDict.size(), 4u);
    // Role type 1 starts in front at z -1 and type 2 waits at the side at x 1, so a quarter turn
    // brings the next model forward.
    EXPECT_EQ(p->roleObjDict[1]->transform().localPosition().z, -1);
    EXPECT_EQ(p->roleObjDict[2]->transform().localPosition().x, 1);
    const float x0 = p->originItemCenterX;
    p->on_click_buttonNext();
    // Dropped, not queued: 0.4 seconds later the index is 1, where two accepted taps would have
    // given 2.
    p->on_click_buttonNext();  // within the slide
    seconds(0.4f);
    EXPECT_EQ(p->currTypeIndex, 1);
    EXPECT_EQ(p->currItemIndex, 1);
    // Two cards take turns. The one that slid in now rests on the centre position and the old one
    // sits 800 to its left, so frontCard() has to name a different object after each slide.
    EXPECT_FLOAT_EQ(p->currRoleAttr2->x(), x0);
    EXPECT_FLOAT_EQ(p->currRoleAttr1->x(), x0 - 800);
    EXPECT_EQ(p->frontCard()->currRoleType, 2);
    // Each turn needs its own wait, or the second tap would be dropped as above. Two more turns
    // reach type 4 at 3 x 90 = 270 degrees.
    for (int i = 0; i < 2; ++i) {
        p->on_click_buttonNext();
        seconds(0.4f);
    }
    EXPECT_EQ(p->frontCard()->currRoleType, 4);
    EXPECT_NEAR(degrees(p->roleContainerObject->transform().localEulerAngles().y), 270, 0.5);
    p->on_click_buttonNext();
    // Taken halfway through the slide. Going on from 270 to 360 passes 315, while turning back to
    // 0 would pass 135, so this reading tells the two ways apart even though both end at the same
    // place.
    seconds(0.15f);
    const float mid = degrees(p->roleContainerObject->transform().localEulerAngles().y);
    EXPECT_NEAR(mid, 315, 3) << "the last turn is 90 degrees, not 270";
    seconds(0.3f);
    EXPECT_EQ(p->currTypeIndex, 0);
    EXPECT_EQ(p->frontCard()->currRoleType, 1);
    // A full turn may read as just above 0 or just below 360 after rounding, so both ends are
    // accepted.
    const float end = degrees(p->roleContainerObject->transform().localEulerAngles().y);
    EXPECT_TRUE(std::abs(end) < 0.5f || std::abs(end - 360) < 0.5f) << end;
    // The models keep facing the viewer.
    EXPECT_NEAR(degrees(p->roleObjDict[2]->transform().eulerAngles().y), 200, 0.5);
    // Stepping back from the first type wraps to the last one.
    p->on_click_buttonPre();
    seconds(0.4f);
    EXPECT_EQ(p->frontCard()->currRoleType, 4);
}

// ---- research tab ----

TEST_F(ResearchDialogs, ResearchTabListsLayersTopDownAndShowsTheSelectedEntrysPage) {
    unlockResearchTab();
    // One diamond is below a0's cost of 5, which the click at the end of this test relies on.
    mItem::Inst->setItem(ITEM_ID::DIAMOND, 1);
    auto p = open();
    ASSERT_TRUE(p);
    p->on_click_buttonTab3();
    frames(2);
    // The list has one row per layer, 0 to 2, and not one per research.
    EXPECT_EQ(p->listResearch->numItems(), 3);
    EXPECT_EQ(p->currResearchId, "a0");
    EXPECT_EQ(page(p->getResNode(), "c3"), 0);
    EXPECT_EQ(page(p->getResNode(), "c2"), 0) << "level 0 with a next";
    EXPECT_EQ(p->labelNextResearchDesc0Max->text(), "a1 desc");
    EXPECT_EQ(p->labelCurrResearchDesc->text(), "a0 desc");
    EXPECT_EQ(p->buttonResearchLvup->getChild("moneyCount")->text(), "5");
    EXPECT_EQ(page(p->buttonResearchLvup.get(), "c1"), 1);
    EXPECT_EQ(p->labelResearchCostTime->text(), Tools::formatTime(60, false));
    EXPECT_EQ(p->customResearchingItem->currResearchId, "a0");
    EXPECT_TRUE(p->customResearchingItem->bIgnoreMsg);

    struct Case {
        const char* id;
        std::vector<std::string> researched;
        int c2;
    };
    // b0 has typeResearchLevel 4 and a1 has 1, but neither has a later row of its type, and both
    // show page 0. A researched b0 gives 2. c0 lies in layer 1 while layer 0 is unfinished, which
    // gives 3.
    const Case cases[] = {{"b0", {}, 0}, {"b0", {"b0"}, 2}, {"c0", {}, 3}, {"a1", {}, 0}};
    for (const Case& c : cases) {
        // Emptied for each case, or the b0 marked by the second one would carry over into the
        // next.
        mgrResearch::currSaveInfo.researchedDict.clear();
        for (const auto& r : c.researched) mgrResearch::currSaveInfo.researchedDict[r] = true;
        // The id is wrapped in a std::string because std::any keeps the exact type it was given,
        // and a plain const char* would not match a cast to std::string.
        MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_ON_CLICK_RESEARCH_ITEM, std::string(c.id));
        EXPECT_EQ(page(p->getResNode(), "c2"), c.c2) << c.id << " " << c.researched.size();
    }
    mgrResearch::currSaveInfo.researchedDict.clear();

    // A layer-1 entry above level 0 with a next shows page 1 once layer 0 is done.
    for (const char* id : {"a0", "a1", "b0"}) mgrResearch::currSaveInfo.researchedDict[id] = true;
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_ON_CLICK_RESEARCH_ITEM, std::string("c0"));
    EXPECT_EQ(page(p->getResNode(), "c2"), 1);
    EXPECT_EQ(p->labelNextResearchDesc->text(), "c1 desc");
    mgrResearch::currSaveInfo.currResearchLayer = 1;

    // Short diamonds open the ant-support dialog above; the pause holds until both close.
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_ON_CLICK_RESEARCH_ITEM, std::string("c0"));
    p->on_click_buttonResearchLvup();
    engine::Ref<PanelAntSupportDialog> support;
    host->runUntil([&support] { return bool(support = engine::Ref<PanelAntSupportDialog>(
                                                Director::findPanel<PanelAntSupportDialog>())); },
                   120);
    ASSERT_TRUE(support);
    frames(3);
    // A click that cannot be paid must neither take the single diamond nor start c0.
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::DIAMOND), 1);
    EXPECT_FALSE(mgrResearch::isResearching("c0"));
    support->on_click_buttonClose();
    pastClose();
    EXPECT_FALSE(support);
    // Two dialogs hold the pause at this point. If closing the upper one simply set the scale back
    // to 1, the game would run on behind the research dialog.
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the research dialog still holds the pause";
    p->on_click_buttonClose();
    pastClose();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ResearchDialogs, SpeedUpTitlesVideosAndTheLayersLastCompletionSelectsTheNextLayer) {
    unlockResearchTab();
    mItem::Inst->setItem(ITEM_ID::DIAMOND, 100);
    auto p = open();
    ASSERT_TRUE(p);
    p->on_click_buttonTab3();
    frames(2);
    p->on_click_buttonResearchLvup();
    // The title depends on the row's speedTime: a0's 60 is still shown in seconds, while b0's 90
    // is shown in whole minutes, rounded down to 1.
    EXPECT_EQ(p->buttonSpeedUpResearch->title(), "加速60秒");
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_ON_CLICK_RESEARCH_ITEM, std::string("b0"));
    p->on_click_buttonResearchLvup();
    EXPECT_EQ(p->buttonSpeedUpResearch->title(), "加速1分钟");
    // 100 - 5 for a0 - 20 for b0 = 75. Both researches now run side by side.
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::DIAMOND), 75);

    p->on_click_buttonSpeedUpResearch();
    EXPECT_EQ(mgrAdv::dispatched.back().advName, "ad_research_step_speed_up");
    EXPECT_EQ(mgrAdv::dispatched.back().param, "b0");
    // Asking for the video changes nothing yet. The success event then takes off b0's speedTime of
    // 90, which is all the time it had left.
    EXPECT_EQ(mgrResearch::getResearchCompleteLeftTime("b0"), 90);
    succeed("ad_research_step_speed_up", "nope");  // no such research: nothing
    succeed("ad_research_step_speed_up", "b0");
    EXPECT_EQ(mgrResearch::getResearchCompleteLeftTime("b0"), 0);
    engine::WallClock::advanceSeconds(1);
    // The completion dialog follows the time change; its OK completes b0.
    engine::Ref<PanelResearchCompleteDialog> c;
    host->runUntil([&c] { return bool(c = engine::Ref<PanelResearchCompleteDialog>(
                                          Director::findPanel<PanelResearchCompleteDialog>())); },
                   120);
    ASSERT_TRUE(c);
    frames(2);
    c->on_click_buttonOk();
    frames(30);
    EXPECT_TRUE(mgrResearch::isResearched("b0"));
    // Finish the layer: a1 was the last running entry of type 1 after a0.
    mgrResearch::markResearchCompleted("a0");
    frames(3);
    EXPECT_EQ(p->currResearchId, "a1") << "the type's next entry";
    mgrResearch::addResearchById("a1");
    // With a0, b0 and now a1 researched, layer 0 is complete, so the current layer moves to 1 and
    // the selection to its first entry.
    mgrResearch::markResearchCompleted("a1");
    frames(4);
    EXPECT_EQ(mgrResearch::getCurrentResearchLayer(), 1);
    EXPECT_EQ(p->currResearchId, "c0");
}

// ---- nanny ----

TEST_F(ResearchDialogs, NannyTabShowsRoleTypeSixAndLoadsItsModelOnce) {
    mgrQueneDeliveryBuilding::currSaveInfo.bOwnedSnail = true;
    auto p = open();
    ASSERT_TRUE(p);
    p->on_click_buttonTab4();
    auto* n = p->customNannyItem.get();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->currRoleType, 6);
    EXPECT_EQ(n->propertyList, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(n->labelName->text(), "小叫花");
    ASSERT_TRUE(p->currNannyRoleObject);
    engine::GameObject* first = p->currNannyRoleObject.get();
    p->on_click_buttonTab1();
    p->on_click_buttonTab4();
    frames(2);
    EXPECT_EQ(p->currNannyRoleObject.get(), first);
    // Leaving the tab and coming back must reuse the model; a second load would put another child
    // under the root.
    EXPECT_EQ(p->nannyRoleRootObject->transform().childCount(), 1);
    // Row 6001 asks for 150 coins, so 1000 is plenty for one upgrade.
    mItem::Inst->setItem(ITEM_ID::COIN, 1000);
    n->on_click_buttonLvUp();
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(6), 1);
}

// ---- bad input ----

// No level rows for role type 2; a skin model that never loads.
class ResearchDialogsBadRows : public ResearchDialogs {
protected:
    void editTables() override {
        // The nulls take away levels 0 and 1, the only rows type 2 has. The new path for skin 99
        // is not among the prefabs the fixture caches, so its load stays pending as a download.
        patchTables(R"({"role_type_level_db": {"2000": null, "2001": null},
                        "cherry_dress_shape_db": {"99": {"prefabUI": "Assets/Game/res/prefab/dress/never.prefab"}}})");
    }
};

TEST_F(ResearchDialogsBadRows, MissingRowsModelsAndVideoResultsNeverBreakTheDialog) {
    auto p = open();
    ASSERT_TRUE(p);
    // Skin 99 is the first in order and its model is still pending, so the preview stays empty
    // while the dialog itself opens as usual.
    EXPECT_FALSE(p->currSkinRoleObject);
    EXPECT_EQ(p->skinRoleRootObject->transform().childCount(), 0);
    p->on_click_buttonTab2();
    p->on_click_buttonNext();
    seconds(0.4f);
    auto* card = p->frontCard();
    ASSERT_EQ(card->currRoleType, 2);
    EXPECT_EQ(card->labelLv->text(), "1") << "keeps its label";
    // Without rows the card ends on the same page as a role at top level, and the property below
    // shows 0.
    EXPECT_EQ(page(card, "c1"), 0);
    auto* row = dynamic_cast<CustomResearchNengLiPropertyItem*>(card->listProperty->getChildAt(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->labelCurrValue->text(), "0");
    EXPECT_TRUE(log->contains("no role_type_level_db row for role type 2"));

    // The model arrives after the dialog is gone: dropped.
    p->on_click_buttonSkinAd();  // a video whose result never comes
    p->on_click_buttonClose();
    pastClose();
    EXPECT_FALSE(p);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The pending load outlives the dialog that asked for it, so its callbacks are still
    // registered. Calling them here plays the download finishing late.
    auto it = mgrDownload::downloadQueneDict.begin();
    ASSERT_NE(it, mgrDownload::downloadQueneDict.end());
    auto late = std::make_shared<engine::PrefabAsset>("late", nlohmann::json{{"name", "late"}});
    for (auto& cb : it->second.callbackList) cb(late);
    frames(2);
    // A callback that still built the model would leave an object of this name in the scene with
    // no dialog to own it.
    EXPECT_EQ(engine::GameObject::find("late"), nullptr);
}


// The four ad points of the research dialog: a video that fails or is skipped grants
// nothing (no ticket, no level, no time off the running research) and the dialog stays.
class ResearchDialogVideos : public ResearchDialogs {
protected:
    void editTables() override {
        // The four points need rows of their own here, because the base tables hold no video rows.
        patchTables(video::videoRows({PanelResearchDialog::AD_SKIN, "ad_research_nengli_lvup", "ad_research_nengli_lvup_three",
                                      "ad_research_step_speed_up"}));
    }
};

TEST_F(ResearchDialogVideos, AFailedOrSkippedVideoOfItsFourPointsGrantsNothing) {
    mItem::Inst->setItem("1", 100);
    mgrResearch::addResearchById("b0");  // running: a speed-up would show in the record
    auto p = open();
    ASSERT_TRUE(p && p->isLoaded());
    // Panels and saved state are recorded after the dialog has opened, so changes made by the
    // opening itself do not count against the videos.
    const size_t panels = Director::getPanels().size();
    const std::string before = video::savedState();
    // Each point gets a parameter that would work on success: role type 1 has levels left and b0
    // is running. A grant by mistake would therefore show, not fail on bad input.
    const std::pair<const char*, const char*> points[] = {{PanelResearchDialog::AD_SKIN, ""},
                                                          {"ad_research_nengli_lvup", "1"},
                                                          {"ad_research_nengli_lvup_three", "1"},
                                                          {"ad_research_step_speed_up", "b0"}};
    for (const auto& [advName, param] : points) {
        SCOPED_TRACE(advName);
        video::fail(advName, param);
        video::skip(advName, param);
        // Time for a reward popup to open or for the dialog to close, either of which the checks
        // below would then catch.
        frames(3);
        pastClose();
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->isClosing());
        EXPECT_EQ(video::savedState(), before);
        EXPECT_EQ(Director::getPanels().size(), panels) << "no reward popup";
        EXPECT_EQ(mgrMainRole::getRoleTypeLevel(1), 0);
    }
}

}  // namespace
}  // namespace colony::test
