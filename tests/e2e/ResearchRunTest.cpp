// Plays content/scripts/research.txt from content/Records/research.json: the research tab
// reached from the HUD once every ant kind is at level 9, a research started for diamonds,
// shortened by a video and completed through its completion dialog, and the ant-support
// offer the next start opens when the diamonds run short.
#include <gtest/gtest.h>

#include "ScriptedRun.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrResearch.h"
#include "platform/engine/Time.h"

namespace colony::test {
namespace {

class ResearchRun : public ScriptedRun {};

TEST_F(ResearchRun, AResearchStartedForDiamondsIsShortenedByAVideoAndCompletedThroughItsDialog) {
    playScript("research.txt", readRecord("research.json"));
    expectShown("research.txt");

    // One video takes the whole 60 s off: the completion dialog follows within the
    // dialog's one-second loop, and its OK completes the research once.
    const double sped = at("research 1 sped up by 60 s");
    const double announced = at("panel opened: PanelResearchCompleteDialog", sped);
    ASSERT_GE(announced, sped) << output;
    EXPECT_LT(announced - sped, 1.5);
    EXPECT_EQ(count("panel opened: PanelResearchCompleteDialog"), 1);
    EXPECT_EQ(count("research 1 completed"), 1);
    EXPECT_TRUE(mgrResearch::isResearched("1"));
    EXPECT_FALSE(mgrResearch::isResearching("1"));
    EXPECT_FALSE(mgrResearch::isResearching("2")) << "10 diamonds short: not started";

    // The ant-support offer came up above the open research dialog and was closed without
    // a claim; the game runs again once both are closed.
    const double support = at("panel opened: PanelAntSupportDialog");
    EXPECT_GT(support, at("panel closed: PanelResearchCompleteDialog"));
    EXPECT_LT(support, at("panel closed: PanelResearchDialog"));
    EXPECT_EQ(mgrGame::getAdedAntSupportCount(), 0);
    ASSERT_NE(mItem::Inst, nullptr);
    EXPECT_EQ(mItem::Inst->getItemAmount(ITEM_ID::DIAMOND), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Every tap of the research and its offers found its node (the start-up chain's taps
    // report only when their panel is not open).
    for (const char* panel : {"PanelResearchDialog", "PanelResearchCompleteDialog", "PanelAntSupportDialog", "PanelGame"})
        EXPECT_EQ(output.find(std::string("tap ") + panel), std::string::npos) << output;
}

}  // namespace
}  // namespace colony::test
