// Boots the real game headless and plays the research dialog from the HUD's research
// button: a coin upgrade on the ability tab, a video upgrade through the demo channel once
// the coins are short, the ant-support offer above the research tab for a start without
// diamonds (the game stays paused until both are closed), and the close that marks "550".
#include <string>

#include "ResearchDialogDriver.h"
#include "framework/view/Director.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrResearch.h"
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "game/ui/dialogs/PanelResearchDialog.h"
#include "game/ui/hud/research/CustomResearchTabResearchListItem.h"
#include "game/ui/hud/PanelGame.h"
#include "platform/engine/Time.h"
#include "platform/ui/Controller.h"

namespace colony::test {
namespace {

using ResearchDialogEndToEnd = ResearchDialogDriver;

TEST_F(ResearchDialogEndToEnd, AReturningPlayerLevelsUpWithCoinsAndVideosAndMeetsTheSupportOffer) {
    useRecord("returning_player.json");
    bootToHud();
    ASSERT_NE(hud(), nullptr);
    ASSERT_TRUE(tap(hud(), "cc_buttonResearch", 5));
    PanelResearchDialog* p = waitPanel<PanelResearchDialog>(120);
    ASSERT_NE(p, nullptr) << log->dump();
    ASSERT_TRUE(host->runUntil([p] { return p->isLoaded(); }, 120));
    engine::Ref<PanelResearchDialog> dialog(p);
    frames(3);
    EXPECT_EQ(engine::Time::timeScale(), 0);

    // Ability tab: the front card's coin button raises the main ant one level for its cost.
    ASSERT_TRUE(tap(p, "cc_buttonTab2"));
    EXPECT_EQ(p->currentTabIndex, 1);
    const int32_t level = mgrMainRole::getRoleTypeLevel(1);
    const auto* next = mgrMainRole::getNextRoleTypeLevelData(1, 0);
    ASSERT_NE(next, nullptr);
    mItem::Inst->setItem(ITEM_ID::COIN, next->upgradeCost);
    frames(2);
    ASSERT_TRUE(tap(p, "cc_currRoleAttr1/cc_buttonLvUp"));
    EXPECT_EQ(mgrMainRole::getRoleTypeLevel(1), level + 1);
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::COIN), 0);

    // Coins short: the video button plays "ad_research_nengli_lvup" for role type 1 and the
    // demo channel's success raises it without cost.
    frames(3);
    ui::Controller* pageCtl = p->currRoleAttr1->getController("c1");
    ASSERT_NE(pageCtl, nullptr);
    ASSERT_EQ(pageCtl->selectedIndex(), 2) << dumpUi(p);
    const int sent = sentCount("/c/openAdv");
    ASSERT_TRUE(tap(p, "cc_currRoleAttr1/cc_buttonAd"));
    EXPECT_TRUE(host->runUntil([sent] { return sentCount("/c/openAdv") == sent + 1; }, 120)) << communicationLog();
    const std::string comm = communicationLog();
    EXPECT_NE(comm.find("ad_research_nengli_lvup"), std::string::npos) << comm;
    EXPECT_TRUE(host->runUntil([level] { return mgrMainRole::getRoleTypeLevel(1) == level + 2; }, 60 * 10))
        << communicationLog();
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::COIN), 0);

    // Research tab (opened by the role levels): a start with too few diamonds opens the
    // ant-support offer above; the game stays paused until both are closed.
    ASSERT_TRUE(tap(p, "cc_buttonTab3"));
    EXPECT_EQ(p->currentTabIndex, 1) << "locked below level 9";
    for (int t : {1, 2, 3, 4}) mgrMainRole::currSaveInfo.roleType2LevelDict[std::to_string(t)] = 9;
    ASSERT_TRUE(tap(p, "cc_buttonTab3"));
    EXPECT_EQ(p->currentTabIndex, 2);
    ASSERT_FALSE(p->currResearchId.empty());
    // One row per layer, the highest on top, scrolled to the current layer's row.
    const int32_t maxLayer = mgrResearch::getMaxLayerIndex();
    EXPECT_EQ(p->listResearch->numItems(), maxLayer + 1);
    EXPECT_GE(p->listResearch->itemIndexToChildIndex(maxLayer - mgrResearch::getCurrentResearchLayer()), 0);
    mItem::Inst->setItem(ITEM_ID::DIAMOND, 0);
    ASSERT_TRUE(tap(p, "cc_buttonResearchLvup"));
    PanelAntSupportDialog* support = waitPanel<PanelAntSupportDialog>(120);
    ASSERT_NE(support, nullptr);
    ASSERT_TRUE(host->runUntil([support] { return support->isLoaded(); }, 120));
    engine::Ref<PanelAntSupportDialog> supportRef(support);
    frames(30);
    Director::closePanel(support);
    host->runUntil([&supportRef] { return !supportRef; }, 120);
    EXPECT_FALSE(supportRef);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the research dialog still pauses the game";

    ASSERT_TRUE(tap(p, "cc_buttonClose", 30));
    EXPECT_FALSE(dialog);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::HOLER_OPEN_RESEARCH_UI_COUNT), 1);
}

// The tab selects a type's last entry, already researched, when nothing runs; an entry of a
// locked layer can be selected too. Neither shows the start button, and a start there is
// refused without a charge; a startable entry shows it and starts for its cost. The start
// button shows on the research tab only.
TEST_F(ResearchDialogEndToEnd, TheStartButtonShowsAndStartsOnlyAnEntryThatCanRun) {
    useRecord("returning_player.json");
    record["mgrResearch"] = R"({"researchingDict":{},"researchedDict":{"1":true,"2":true},"currResearchLayer":0})";
    bootToHud();
    ASSERT_NE(hud(), nullptr);
    for (int t : {1, 2, 3, 4}) mgrMainRole::currSaveInfo.roleType2LevelDict[std::to_string(t)] = 9;
    mItem::Inst->setItem(ITEM_ID::DIAMOND, 30);
    PanelResearchDialog* p = openResearch();
    ASSERT_NE(p, nullptr) << log->dump();
    ui::Node* start = find(p, "cc_buttonResearchLvup");
    ASSERT_NE(start, nullptr) << dumpUi(p);
    EXPECT_FALSE(start->visibleOnStage()) << "the skins tab shows no research start";

    ASSERT_TRUE(tap(p, "cc_buttonTab3"));
    ASSERT_EQ(p->currentTabIndex, 2);
    frames(3);
    struct Case {
        const char* what;
        std::string id;
        int page;  // "c2"
    };
    for (const Case& c : {Case{"the type's last entry, researched", "2", 2}, Case{"an entry of a locked layer", "7", 3}}) {
        SCOPED_TRACE(c.what);
        if (p->currResearchId != c.id) {
            CustomResearchTabResearchListItemInnerItem* entry = entryOf(p, c.id);
            ASSERT_NE(entry, nullptr) << dumpUi(p->listResearch.get());
            ASSERT_TRUE(tap(entry, "cc_buttonEvent"));
        }
        ASSERT_EQ(p->currResearchId, c.id);
        EXPECT_EQ(p->resNode->getController("c2")->selectedIndex(), c.page);
        EXPECT_EQ(p->resNode->getController("c3")->selectedIndex(), 0);
        EXPECT_FALSE(start->visibleOnStage()) << dumpUi(p);
        p->on_click_buttonResearchLvup();  // what a tap would do, were the button there
        frames(3);
        EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::DIAMOND), 30) << "nothing charged";
        EXPECT_FALSE(mgrResearch::isResearching(c.id));
        EXPECT_EQ(Director::findPanel<PanelAntSupportDialog>(), nullptr);
    }

    // The first entry of type 5 can run: the button shows and starts it for 5 diamonds.
    CustomResearchTabResearchListItemInnerItem* entry = entryOf(p, "3");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(tap(entry, "cc_buttonEvent"));
    ASSERT_EQ(p->currResearchId, "3");
    EXPECT_EQ(p->resNode->getController("c2")->selectedIndex(), 0);
    ASSERT_TRUE(start->visibleOnStage()) << dumpUi(p);
    ASSERT_TRUE(tap(p, "cc_buttonResearchLvup", 3));
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::DIAMOND), 25);
    EXPECT_TRUE(mgrResearch::isResearching("3"));
    EXPECT_FALSE(start->visibleOnStage()) << "a running research shows its speed-up instead";
    EXPECT_TRUE(find(p, "cc_buttonSpeedUpResearch")->visibleOnStage());
    ASSERT_TRUE(tap(p, "cc_buttonTab1"));
    EXPECT_FALSE(find(p, "cc_buttonSpeedUpResearch")->visibleOnStage()) << "nor on the skins tab";
}

// The research tab opened again while a research runs goes straight to the running page
// (its name, time left, progress and speed-up). The selection's cell, descriptions and cost
// time belong to the page of an entry not yet started: the running page had shown a blank
// cell ("0/1", no icon) and a cost time of "00:00:00" beside the time left.
TEST_F(ResearchDialogEndToEnd, ReopenedOnARunningResearchTheTabShowsOnlyTheRunningPage) {
    useRecord("research.json");
    bootToHud();
    ASSERT_NE(hud(), nullptr);
    PanelResearchDialog* p = openResearch();
    ASSERT_NE(p, nullptr) << log->dump();
    ASSERT_TRUE(tap(p, "cc_buttonTab3"));
    frames(3);
    ui::Node* cell = find(p, "cc_customResearchingItem");
    ui::Node* costTime = find(p, "cc_labelResearchCostTime");
    ASSERT_TRUE(cell && costTime) << dumpUi(p);
    EXPECT_TRUE(cell->visibleOnStage() && costTime->visibleOnStage()) << "an entry not started shows both";
    ASSERT_TRUE(tap(p, "cc_buttonResearchLvup", 3));
    ASSERT_TRUE(mgrResearch::isResearching("1"));
    ASSERT_TRUE(tap(p, "cc_buttonClose"));
    ASSERT_TRUE(host->runUntil([] { return Director::findPanel<PanelResearchDialog>() == nullptr; }, 120));

    p = openResearch();
    ASSERT_NE(p, nullptr) << log->dump();
    ASSERT_TRUE(tap(p, "cc_buttonTab3"));
    frames(70);  // past the one-second loop's first call
    ASSERT_EQ(p->currResearchId, "1");
    EXPECT_EQ(p->resNode->getController("c3")->selectedIndex(), 1);
    for (const char* shown : {"cc_labelResearchNameTip", "cc_labelResearchingLeftTime", "cc_progressResearching",
                              "cc_buttonSpeedUpResearch"})
        EXPECT_TRUE(find(p, shown)->visibleOnStage()) << shown << "\n" << dumpUi(p);
    EXPECT_EQ(find(p, "cc_labelResearchNameTip")->text(), "正在研究虫肉更多");
    for (const char* hidden : {"cc_customResearchingItem", "cc_labelResearchCostTime", "cc_labelCurrResearchDesc",
                               "cc_labelNextResearchDesc", "cc_labelNextResearchDesc0Max", "cc_buttonResearchLvup"})
        EXPECT_FALSE(find(p, hidden)->visibleOnStage()) << hidden << "\n" << dumpUi(p);
}

}  // namespace
}  // namespace colony::test
