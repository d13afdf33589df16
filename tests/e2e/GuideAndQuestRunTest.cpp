// Plays tutorial.txt from a fresh save (the first start's interface guide tapped through,
// the guide pointer moved on by the ant's digging) and quests.txt from
// content/Records/quests.json (two quests of the HUD's strip reached by play and
// collected by its button).
#include <gtest/gtest.h>

#include "ScriptedRun.h"
#include "framework/view/Director.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/constants/QUEST_STATUS.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "game/state/mgrQuest.h"
#include "game/ui/dialogs/PanelGuide.h"
#include "game/ui/hud/CustomOnceQuest.h"
#include "game/ui/hud/PanelGame.h"
#include "platform/ui/TextField.h"

namespace colony::test {
namespace {

class GuideAndQuestRun : public ScriptedRun {};

TEST_F(GuideAndQuestRun, TheFirstStartTutorialIsTappedThroughAndTheGuidePointerFollowsTheDigging) {
    playScript("tutorial.txt");
    expectShown("tutorial.txt");

    // Each tip stays until it is tapped: one overlay per step, both gone at the end.
    EXPECT_EQ(count("panel opened: PanelGuide"), 2);
    EXPECT_EQ(count("panel closed: PanelGuide"), 2);
    EXPECT_EQ(Director::findPanel<PanelGuide>(), nullptr);
    EXPECT_FALSE(mgrGuide::isGuiding());
    EXPECT_EQ(at("guide 2 shown"), at("guide 1 done")) << "the second step follows the first at once";
    // Only the last step of the chain is saved as done.
    EXPECT_TRUE(mgrGuide::isFinished("2"));
    EXPECT_FALSE(mgrGuide::isFinished("1"));
    // The guide pointer: the blocks on the ant's back end row 200, room 8001 ends row 205.
    EXPECT_GT(at("guide row 200 completed"), at("guide 2 done"));
    EXPECT_TRUE(mgrGame::isCompletedStageGuideId(200));
    EXPECT_TRUE(mgrGame::isCompletedStageGuideId(205));
    EXPECT_EQ(mgrGame::getCurrStageGuidingId(), 210);
    EXPECT_EQ(output.find("tap PanelGuide"), std::string::npos) << output;
}

TEST_F(GuideAndQuestRun, QuestsReachedByPlayAreCollectedByTheStripButton) {
    playScript("quests.txt", readRecord("quests.json"));
    expectShown("quests.txt");

    // The third beetle of quest 1 reaches its goal with its death.
    double secondKill = at("enemy 3001 killed");
    secondKill = at("enemy 3001 killed", secondKill + 0.001);
    ASSERT_GE(secondKill, 0) << output;
    EXPECT_EQ(at("quest 1 reached"), secondKill);
    ASSERT_NE(mItem::Inst, nullptr);
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::COIN), 20 + 100 + 150);
    EXPECT_EQ(mgrQuest::getCurrQuestId(), 3);
    EXPECT_EQ(mgrQuest::getCurrQuestStatus(), QUEST_STATUS::unarrived);

    // The strip shows the quest now current.
    PanelGame* hud = Director::findPanel<PanelGame>();
    ASSERT_NE(hud, nullptr);
    CustomOnceQuest* strip = hud->customManQuest.get();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->labelQuestName && strip->labelProgress && strip->labelRewardCount);
    EXPECT_EQ(strip->labelQuestName->text(), "观看1次视频");
    EXPECT_EQ(strip->labelProgress->text(), "【0/1】");
    EXPECT_EQ(strip->labelRewardCount->text(), "5");
    EXPECT_EQ(output.find("tap PanelGame"), std::string::npos) << output;
}

}  // namespace
}  // namespace colony::test
