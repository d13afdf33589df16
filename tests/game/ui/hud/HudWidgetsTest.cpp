// The HUD's quest strip, building progress, strong-enemy banner and title bar, built from
// the demo content's items inside the HUD.
#include <gtest/gtest.h>

#include <string>

#include "HudWorld.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/state/mItem.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrEffect.h"
#include "game/state/mgrQuest.h"
#include "game/ui/hud/CustomMachineBuildingProgress.h"
#include "game/ui/hud/CustomOnceQuest.h"
#include "game/ui/hud/CustomStrongEnemyTip.h"
#include "game/ui/hud/CustomTitleBar.h"
#include "platform/engine/WallClock.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Probe.h"

using D = MavEventDispatcher;

namespace colony::test {
namespace {

// Works on the widgets bound in the open HUD. The tests write the save records directly and then
// send the event that makes the widget read them.
class HudWidgets : public HudOpenWorld {
protected:
    // Saves the moment the construction ends, not the time left, under the id as text. A widget
    // therefore works out the remainder from the current second.
    static void building(int32_t id, int64_t secondsLeft) {
        mgrBuilding::currSaveInfo.buildingBuildCompletedTimeDict[std::to_string(id)] = Tools::nowSecond() + secondsLeft;
    }
    // DispatchEventImm runs the handlers before it returns, so a test can check the widget on the
    // next line. The area events carry the building id as text.
    static void enter(const std::string& id) { D::DispatchEventImm(BASE_MSG::MSG_ENTER_MACHINE_MONEY_UNLOCK_AREA, id); }
    static void exit(const std::string& id) { D::DispatchEventImm(BASE_MSG::MSG_EXIT_MACHINE_MONEY_UNLOCK_AREA, id); }
};

// ---- quest strip ----

TEST_F(HudWidgets, QuestStripShowsTheCurrentQuest) {
    CustomOnceQuest* q = hud->customManQuest.get();
    ASSERT_NE(q, nullptr) << "the content's strip is built as its class";
    mgrQuest::currSaveInfo.questId = 1;
    mgrQuest::currSaveInfo.questTypeValue = 2;
    D::DispatchEventImm(BASE_MSG::MSG_QUEST_PROGRESS_CHANGED);
    EXPECT_EQ(q->labelQuestName->text(), "消灭甲虫");
    EXPECT_EQ(q->loaderRewardIcon->url(), "ui://main/coin");
    EXPECT_EQ(q->labelRewardCount->text(), "100");
    // The 2 is the saved questTypeValue and the 5 is typeValue in row 1 of the quest table.
    EXPECT_EQ(q->labelProgress->text(), "【2/5】");
    ASSERT_NE(q->stateCtrl.get(), nullptr);
    // The controller's page follows the saved status: 0 while the quest runs, 1 with the reward
    // ready, 2 in the last state tested below.
    EXPECT_EQ(q->stateCtrl->selectedIndex(), 0);
    EXPECT_FALSE(mgrEffect::containKevNodeEffect(q->imageIcon.get()));
}

TEST_F(HudWidgets, QuestStripAnimatesOnlyWithTheRewardReady) {
    CustomOnceQuest* q = hud->customManQuest.get();
    mgrQuest::currSaveInfo.questId = 1;
    mgrQuest::currSaveInfo.questTypeValue = 5;
    mgrQuest::currSaveInfo.status = 1;
    D::DispatchEventImm(BASE_MSG::MSG_QUEST_STATUS_CHANGED);
    EXPECT_EQ(q->stateCtrl->selectedIndex(), 1);
    EXPECT_TRUE(mgrEffect::containKevNodeEffect(q->imageIcon.get()));
    // The light's shine is tracked by node id in a static table, apart from the icon's effect, so
    // both need checking when they start and when they stop.
    EXPECT_TRUE(mgrEffect::shineKevNodeAlphaDict.count(q->imageLight->id()));

    // Leaving status 1 has to remove both effects again, or the icon and light would go on
    // animating with no reward to collect.
    mgrQuest::currSaveInfo.status = 2;
    D::DispatchEventImm(BASE_MSG::MSG_QUEST_STATUS_CHANGED);
    EXPECT_EQ(q->stateCtrl->selectedIndex(), 2);
    EXPECT_EQ(q->labelProgress->text(), "【5/5】");
    EXPECT_FALSE(mgrEffect::containKevNodeEffect(q->imageIcon.get()));
    EXPECT_FALSE(mgrEffect::shineKevNodeAlphaDict.count(q->imageLight->id()));
}

TEST_F(HudWidgets, QuestStripRedrawsEverySecondOfRealTime) {
    CustomOnceQuest* q = hud->customManQuest.get();
    mgrQuest::currSaveInfo.questId = 1;
    // Passes the first redraw at about 1 s, so the next is due near 2 s. The check at 1.6 s still
    // finds the old text, and the one at 2.2 s finds the new value.
    seconds(1.1f);
    mgrQuest::currSaveInfo.questTypeValue = 3;  // changed without an event
    // With the time scale at 0 game time stands still, so a redraw can only come from a timer that
    // counts real time.
    engine::Time::setTimeScale(0);
    seconds(0.5f);
    EXPECT_EQ(q->labelProgress->text(), "【0/5】");
    seconds(0.6f);
    EXPECT_EQ(q->labelProgress->text(), "【3/5】") << "real time, also while paused";
    // The scale is global to the engine, so it is put back before the test ends.
    engine::Time::setTimeScale(1);
}

TEST_F(HudWidgets, ReceiveGrantsTheRewardOnce) {
    CustomOnceQuest* q = hud->customManQuest.get();
    mgrQuest::currSaveInfo.questId = 1;
    mgrQuest::currSaveInfo.questTypeValue = 5;
    const int64_t coins = mItem::Inst->getItemAmount("2");
    // Two clicks with no frame between them: both reach the handler and are logged, but the second
    // must not pay again. Row 1 pays 100 of item 2, hence coins + 100.
    q->on_click_buttonReceive();
    q->on_click_buttonReceive();
    EXPECT_EQ(mItem::Inst->getItemAmount("2"), coins + 100);
    EXPECT_EQ(log->count("---> on_click_buttonReceive"), 2);
    // The strip is read after a frame, when the change to quest 2 has reached it.
    frames(1);
    EXPECT_EQ(q->labelQuestName->text(), "再消灭甲虫") << "the strip moves on to the next quest";
    EXPECT_EQ(q->loaderRewardIcon->url(), "ui://main/diamond");
}

TEST_F(HudWidgets, QuestWithoutRowKeepsTheTextsAndSetsThePage) {
    CustomOnceQuest* q = hud->customManQuest.get();
    mgrQuest::currSaveInfo.questId = 1;
    q->adaptQuest();
    // The quest table has no row 40. The name from quest 1 stays, while the page still moves to
    // the saved status 2.
    mgrQuest::currSaveInfo.questId = 40;
    mgrQuest::currSaveInfo.status = 2;
    q->adaptQuest();
    // The second call shows that the missing row is logged once and not at every redraw.
    q->adaptQuest();
    EXPECT_EQ(q->labelQuestName->text(), "消灭甲虫");
    EXPECT_EQ(q->stateCtrl->selectedIndex(), 2);
    EXPECT_EQ(log->count("quest_template_db has no row \"40\""), 1);
}

// ---- building progress ----

TEST_F(HudWidgets, BuildingProgressShowsTheCountdownWhileInsideTheArea) {
    CustomMachineBuildingProgress* b = hud->customMachineBuildingProgress.get();
    ASSERT_NE(b, nullptr);
    frames(2);
    // The bar is hidden by scale, so 0 means not shown.
    EXPECT_EQ(b->scaleX(), 0);
    building(8001, 90);
    enter("8001");
    EXPECT_EQ(b->buildingId, 8001);
    // The bar shows the part already built: 8001 costs 300 s and 90 s remain, so (300 - 90) / 300
    // gives 70.
    EXPECT_DOUBLE_EQ(b->progressBuildLeftTime->value(), 70);
    EXPECT_EQ(b->labelBuildLeftTime->text(), "00:01:30");
    seconds(0.25f);
    EXPECT_EQ(b->scaleX(), 1);
    // The countdown depends on the wall clock, which is moved by hand here. The second of frames
    // that follows only gives the widget's loop time to redraw, so the label drops from 90 s to 89
    // s.
    engine::WallClock::advanceSeconds(1);
    seconds(1.0f);
    EXPECT_EQ(b->labelBuildLeftTime->text(), "00:01:29") << "redrawn by its loop";
    exit("8001");
    seconds(0.25f);
    EXPECT_EQ(b->scaleX(), 0);
}

TEST_F(HudWidgets, BuildingProgressStaysUntilEveryAreaIsLeft) {
    CustomMachineBuildingProgress* b = hud->customMachineBuildingProgress.get();
    building(8001, 90);
    building(8003, 60);
    enter("8001");
    enter("8003");
    EXPECT_EQ(b->buildingId, 8003) << "shows the latest";
    // Building 8003 costs 120 s and has 60 s left, so the bar stands at 50.
    EXPECT_DOUBLE_EQ(b->progressBuildLeftTime->value(), 50);
    enter("8003");  // already inside: ignored
    // Id 0 is no building and adds no entry, so the set still holds just 8001 and 8003.
    enter("0");
    EXPECT_EQ(b->enteredBuildingDcit.size(), 2u);
    // Leaving 8001 keeps the bar open because the player is still inside 8003; only the exit that
    // empties the set hides it.
    exit("8001");
    seconds(0.3f);
    EXPECT_EQ(b->scaleX(), 1);
    exit("8003");
    seconds(0.3f);
    EXPECT_EQ(b->scaleX(), 0);
}

TEST_F(HudWidgets, FinishedConstructionHidesAtTheNextTickAndForgetsTheAreas) {
    CustomMachineBuildingProgress* b = hud->customMachineBuildingProgress.get();
    building(8001, 90);
    building(8003, 60);
    // 8001 is entered last so that it is the building shown when its construction ends.
    enter("8003");
    enter("8001");
    seconds(0.3f);
    // An end time equal to the current second leaves nothing to count down. No event is sent, so
    // the widget has to notice at its own tick.
    mgrBuilding::currSaveInfo.buildingBuildCompletedTimeDict["8001"] = Tools::nowSecond();
    // Long enough for the next one-second tick and for the bar to shrink afterwards.
    seconds(1.3f);
    // All entered areas are dropped, 8003 too, although it has time left and no exit was sent for
    // it.
    EXPECT_TRUE(b->enteredBuildingDcit.empty());
    EXPECT_EQ(b->buildingId, 0);
    EXPECT_EQ(b->scaleX(), 0);
}

TEST_F(HudWidgets, BuildingProgressEdgeCases) {
    CustomMachineBuildingProgress* b = hud->customMachineBuildingProgress.get();
    building(8002, 30);  // buildCostTime 0
    enter("8002");
    // A build cost of 0 cannot be divided by, so the bar is full even though 30 s remain.
    EXPECT_DOUBLE_EQ(b->progressBuildLeftTime->value(), 100);
    // Empties the set by hand, without an exit event, so that 8001 below is the only area entered.
    b->enteredBuildingDcit.clear();

    // The building's unlock redraws it: a finished construction leaves the bar as it was.
    building(8001, 150);
    enter("8001");
    // 150 of 300 s remain, which gives 50; after the change below 30 s remain, which gives 90.
    EXPECT_DOUBLE_EQ(b->progressBuildLeftTime->value(), 50);
    mgrBuilding::currSaveInfo.buildingBuildCompletedTimeDict["8001"] = Tools::nowSecond() + 30;
    // This event carries the id as an int32_t, unlike the enter and exit events, which take text.
    D::DispatchEventImm(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, int32_t{8001});
    EXPECT_DOUBLE_EQ(b->progressBuildLeftTime->value(), 90);

    // Malformed enter and exit payloads are logged and ignored.
    const size_t inside = b->enteredBuildingDcit.size();
    // An integer, text that is not a number, a double and an empty payload: none may change the
    // entered set or the building shown.
    D::DispatchEventImm(BASE_MSG::MSG_ENTER_MACHINE_MONEY_UNLOCK_AREA, int32_t{8003});
    enter("80x3");
    D::DispatchEventImm(BASE_MSG::MSG_EXIT_MACHINE_MONEY_UNLOCK_AREA, 1.0);
    D::DispatchEventImm(BASE_MSG::MSG_EXIT_MACHINE_MONEY_UNLOCK_AREA);
    EXPECT_EQ(b->enteredBuildingDcit.size(), inside);
    EXPECT_EQ(b->buildingId, 8001);
    EXPECT_TRUE(log->contains("\"80x3\" is not a building id"));
    EXPECT_EQ(log->count("the building id is not text"), 2);
}

TEST_F(HudWidgets, BuildingProgressStopsItsTimerWhenDisposed) {
    CustomMachineBuildingProgress* b = hud->customMachineBuildingProgress.get();
    ASSERT_FALSE(b->currTimerUid.empty());
    // Disposal has to stop the loop itself. The frames run afterwards would otherwise let the
    // timer call into a disposed widget.
    b->dispose();
    EXPECT_TRUE(b->currTimerUid.empty());
    frames(3);
}

// ---- strong-enemy banner ----

TEST_F(HudWidgets, BannerPlayQueuesItsCompletionOnceInGameTime) {
    CustomStrongEnemyTip* tip = hud->customStrongEnemyTip.get();
    ASSERT_NE(tip, nullptr);
    watch({BASE_MSG::MSG_STRONG_ENEMY_TIP_COMPLETED});
    // Pausing before play() shows that the delay counts game time: three seconds of frames pass
    // and nothing is sent.
    engine::Time::setTimeScale(0);
    tip->play();
    seconds(3);
    EXPECT_TRUE(events.empty()) << "no game time passes while paused";
    engine::Time::setTimeScale(1);
    // The message comes between 0.7 s and 0.9 s of game time after the pause is lifted.
    seconds(0.7f);
    EXPECT_TRUE(events.empty());
    seconds(0.2f);
    EXPECT_EQ(events.size(), 1u);
    // Waiting well past the delay shows that it is a single shot and does not repeat.
    seconds(2);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].payload.has_value() == false);
}

// ---- title bar ----

TEST_F(HudWidgets, TitleBarBindsItsBarsAndIgnoresTheModeSwitches) {
    // The fixture loads only the main and channel packages, and the title bar's item is in base.
    addContentPackage("base");
    auto* bar = build<CustomTitleBar>("ui://base/CustomTitleBar");
    ASSERT_NE(bar, nullptr);
    // The content's bar holds the two currency bars, bound as their own classes.
    CustomGoldBarMain* gold = bar->customGoldBar.get();
    CustomDiamondBarMain* diamond = bar->customDiamondBar.get();
    ASSERT_NE(gold, nullptr) << ui::dumpTree(bar);
    ASSERT_NE(diamond, nullptr) << ui::dumpTree(bar);
    // The bound member and the child found by name must be the same object, which shows that the
    // binding points into this bar's own tree.
    EXPECT_EQ(gold, bar->getChild("cc_customGoldBar"));
    EXPECT_EQ(diamond, bar->getChild("cc_customDiamondBar"));
    for (const char* id : {BASE_MSG::MSG_SWAP_MODE_TO_STAGE, BASE_MSG::MSG_SWAP_MODE_TO_TOWN,
                           BASE_MSG::MSG_SWAP_MODE_TO_FARM})
        D::DispatchEventImm(id);
    // A frame after the events gives any deferred work time to show before the bars are compared.
    frames(1);
    EXPECT_FALSE(bar->isDisposed());
    EXPECT_EQ(bar->customGoldBar.get(), gold) << "the mode switches change nothing";
    EXPECT_EQ(bar->customDiamondBar.get(), diamond);
    EXPECT_FALSE(gold->isDisposed());
}

// ---- missing nodes ----

TEST_F(HudWidgets, NodeThePackageLacksIsLoggedOnce) {
    // An item with the name label alone, so every other node and the controller that the class
    // looks for are missing.
    ui::Packages::addPackage(R"({"name":"bare","items":[{"name":"Q","width":10,"height":10,"children":[
      {"name":"cc_labelQuestName","type":"text"}]}]})",
                             "test", nullptr);
    // Ties the same class to a second URL, this time through a factory function that hands over
    // ownership.
    ui::ObjectFactory::setPackageItemExtension(
        "ui://bare/Q", [] { return std::unique_ptr<ui::Component>(new CustomOnceQuest()); });
    auto* a = build<CustomOnceQuest>("ui://bare/Q");
    // The second instance shows that a missing node is logged once for the class and not once per
    // widget.
    auto* b = build<CustomOnceQuest>("ui://bare/Q");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    mgrQuest::currSaveInfo.questId = 1;
    a->adaptQuest();
    // Lets the one-second redraws run twice on both widgets: they must neither fail on the missing
    // nodes nor log again.
    seconds(2.1f);
    EXPECT_EQ(a->labelQuestName->text(), "消灭甲虫");
    EXPECT_EQ(log->count("CustomOnceQuest: the package item has no node cc_labelProgress"), 1);
    EXPECT_EQ(log->count("CustomOnceQuest: the package item has no controller c1"), 1);
}

}  // namespace
}  // namespace colony::test
