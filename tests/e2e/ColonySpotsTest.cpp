// Plays content/scripts/colony-spots.txt from content/Records/colony.json: the spots of the
// colony that open a dialog when the main ant walks in, as a player meets them.
#include <gtest/gtest.h>

#include <cmath>

#include "ScriptedRun.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/world/actors/baseSnailAssistantScript.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"

namespace colony::test {
namespace {

class ColonySpots : public ScriptedRun {};

TEST_F(ColonySpots, TheSnailSpotOffersTheHireTheResearchAreaOpensItsDialogAndTheVehicleNothing) {
    playScript("colony-spots.txt", readRecord("colony.json"));
    const double ready = at("map ready");
    ASSERT_GE(ready, 0) << log->dump();

    // Every guide is done, so the snail spot stands on the map: walking in offers the hire,
    // and "not now" closes the offer with the snail still not owned.
    const double hire = at("panel opened: PanelHireNannyDialog", ready);
    ASSERT_GT(hire, ready + 1.5) << output;
    const double hireClosed = at("panel closed: PanelHireNannyDialog", hire);
    ASSERT_GT(hireClosed, ready + 7) << "closed by the script's tap, not by itself";
    EXPECT_EQ(count("panel opened: PanelHireNannyDialog"), 1);
    EXPECT_FALSE(mgrQueneDeliveryBuilding::isOwnedSnail()) << "\"not now\" hires nothing";

    // The research building 8005 is unlocked: its area opens the research dialog, which
    // pauses the game until its close button.
    const double research = at("panel opened: PanelResearchDialog", hireClosed);
    ASSERT_GT(research, hireClosed) << output;
    EXPECT_LT(research, ready + 12);
    const double researchClosed = at("panel closed: PanelResearchDialog", research);
    ASSERT_GT(researchClosed, ready + 12);
    EXPECT_EQ(count("panel opened: PanelResearchDialog"), 1) << "leaving the area opens nothing";
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the pause ends with the dialog";
    // The ant then stands at the ad vehicle: its trigger only notes the ant, so no offer
    // opens and the stage is not stopped.
    stageBase* stage = mgrGame::currStageBase.get();
    ASSERT_NE(stage, nullptr);
    playerScript* ant = stage->mainRoleScript.get();
    ASSERT_NE(ant, nullptr);
    const engine::Vector3 pos = ant->transform().position();
    EXPECT_LT(std::abs(pos.x - 4), 0.5f) << "standing in the vehicle's trigger";
    EXPECT_LT(std::abs(pos.z + 7), 0.5f);
    EXPECT_EQ(count("panel opened: PanelAdDrive"), 0);
    EXPECT_LT(at("stage paused: ad_drive_trigger", researchClosed), 0);
    EXPECT_TRUE(stage->gameObject()->getComponentsInChildren<baseSnailAssistantScript>(true).empty())
        << "no snail came to the colony";

    // On the record's own day no offline reward or sign-in opens, and only those taps report.
    EXPECT_EQ(output.find("tap PanelHireNannyDialog"), std::string::npos) << output;
    EXPECT_EQ(output.find("tap PanelResearchDialog"), std::string::npos) << output;
}

}  // namespace
}  // namespace colony::test
