// The fight on the lane, played as the runner plays it: from a fresh save through
// content/scripts/first-rooms.txt, and from a record with rooms 8001 and 8002 open through
// content/scripts/queen-room.txt. The level-0 beetles come onto the lane, the standing ant
// beats both, each body gets a holder and becomes a pile of meat that the ant takes one
// piece per 80 ms; guide rows 215 and 220 complete, level 0 clears and the enemy-clean
// dialog opens and closes; with the queen's room dug the meat goes into her drop spot.
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "framework/view/Director.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/world/actors/baseEnemyScript.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"

namespace colony::test {
namespace {

class FirstFight : public ScriptedRun {
protected:
    // Times at which the ant's count of meat (7003) grew, after `from`.
    std::vector<double> meatTaken(double from) const {
        std::vector<double> out;
        size_t last = 0;
        for (const auto& e : timeline.entries()) {
            if (e.text.rfind("ant stack: ", 0) != 0) continue;
            size_t n = 0;
            for (size_t p = e.text.find("7003"); p != std::string::npos; p = e.text.find("7003", p + 1)) ++n;
            if (n > last && e.t > from) out.push_back(e.t);
            last = n;
        }
        return out;
    }
    // The fight as both scripts play it: two kills, level 0 cleared with its dialog shown
    // for about 4 s, two bodies dissected into piles of two taken one piece per 80 ms.
    void expectTheFight(double from) {
        const double first = at("enemy 3001 killed", from);
        ASSERT_GT(first, from) << log->dump();
        const double second = at("enemy 3001 killed", first + 0.01);
        ASSERT_GT(second, first);
        EXPECT_EQ(count("enemy 3001 killed"), 2);
        EXPECT_GE(at("level 0 cleared", first), second);
        EXPECT_GE(at("guide row 215 completed", first), second);
        // The enemy-clean dialog closes by itself, which frees the stick again.
        const double opened = at("panel opened: PanelEnemyCleanDialog", first);
        ASSERT_GE(opened, second);
        EXPECT_NEAR(at("panel closed: PanelEnemyCleanDialog", opened) - opened, 4, 0.5);

        // Each body gets its holder, whose ring fills until the body is dissected.
        std::vector<double> holders;
        for (const auto& e : timeline.entries())
            if (e.t >= first && e.text.rfind("body of 3001 gets a holder at ", 0) == 0) holders.push_back(e.t);
        ASSERT_EQ(holders.size(), 2u);
        EXPECT_LT(holders[0], second);
        EXPECT_EQ(count("body dissected"), 2);
        const double dissected = at("body dissected", second);
        ASSERT_GT(dissected, second);
        const std::vector<double> taken = meatTaken(second);
        ASSERT_EQ(taken.size(), 4u) << "two piles of two pieces";
        EXPECT_NEAR(taken[1] - taken[0], 0.08, 0.02);
        EXPECT_NEAR(taken[3] - taken[2], 0.08, 0.02);
        EXPECT_GT(at("guide row 220 completed", dissected), dissected);
        EXPECT_TRUE(mgrGame::isKilledAllEnemy() || mgrGame::getCurrLevelId() > 0);
    }
};

TEST_F(FirstFight, FromAFreshSaveTheStandingAntBeatsTheBeetlesAndTakesTheirMeat) {
    playScript("first-rooms.txt");
    const double unlocked = at("room 8002 unlocked");
    ASSERT_GT(unlocked, 0) << log->dump();
    // The two spawns announce the level before its strong-enemy tip.
    EXPECT_GE(at("level 0", unlocked), unlocked);
    expectTheFight(unlocked);
    EXPECT_GT(at("ant stack: 7003 7003 7003 7003", unlocked), unlocked);
    // The ant won and lived on through the rest of the script.
    stageBase* stage = mgrGame::currStageBase.get();
    ASSERT_NE(stage, nullptr);
    playerScript* ant = stage->mainRoleScript.get();
    ASSERT_NE(ant, nullptr);
    EXPECT_GT(ant->currHp(), 0);
    EXPECT_EQ(count("main ant died"), 0);
}

TEST_F(FirstFight, FromARecordWithTwoRoomsOpenTheMeatGoesToTheQueen) {
    playScript("queen-room.txt", readRecord("rooms_8001_8002.json"));
    const double ready = at("map ready");
    ASSERT_GE(ready, 0) << log->dump();
    // 8002 stands already: the beetles come at the load.
    EXPECT_EQ(count("room 8002 unlocked"), 0);
    EXPECT_GE(count("level 0"), 1);
    expectTheFight(ready);

    // The queen's room dug with the meat on the ant's back; its drop spot takes the meat.
    const double queen = at("room 9999 unlocked");
    ASSERT_GT(queen, at("body dissected", ready));
    EXPECT_EQ(GameTimeline::antStack(), "(empty)");
    EXPECT_GT(at("guide row 231 completed", queen), queen);
    // Her line shows once the room stands, then each piece dropped.
    std::string first, last;
    ASSERT_NEAR(startingWith("queen level ", ready, &first), queen, 0.1);
    for (const auto& e : timeline.entries())
        if (e.text.rfind("queen level ", 0) == 0) last = e.text;
    EXPECT_EQ(first, "queen level 0, meat 0/" + std::to_string(mgrQueneDeliveryBuilding::getLvupProgress()[1]));
    EXPECT_EQ(last, "queen level 0, meat 4/5") << "her meat count rose by the four pieces";
    EXPECT_EQ(mgrQueneDeliveryBuilding::getLvupProgress()[0], 4);
}

// On level 1 the strong beetle joins the beetles on the lane: the ant standing there dies,
// the super-revival offer opens (and pauses the game), and "no thanks" walks the dead ant
// home, where it is revived with full hit points.
TEST_F(FirstFight, OnLevelOneTheStrongBeetleBeatsTheStandingAntAndNoThanksSendsItHome) {
    playScript("main-ant-death.txt", readRecord("rooms_8001_8002_level_1.json"));
    const double ready = at("map ready");
    ASSERT_GE(ready, 0) << log->dump();
    EXPECT_EQ(mgrGame::getCurrLevelId(), 1);

    const double died = at("main ant died", ready + 7);
    ASSERT_GT(died, ready + 7) << "the ant falls standing on the lane\n" << output;
    EXPECT_EQ(count("main ant died"), 1);
    const double offer = at("panel opened: PanelSuperRevivalDialog", died);
    ASSERT_GE(offer, died);
    EXPECT_LT(offer - died, 1);
    const double refused = at("panel closed: PanelSuperRevivalDialog", offer);
    ASSERT_GT(refused, ready + 29.9) << "open until the script's tap";
    EXPECT_EQ(output.find("tap PanelSuperRevivalDialog"), std::string::npos) << output;

    // The strong beetle still stands on the lane; the ant is home, revived.
    stageBase* stage = mgrGame::currStageBase.get();
    ASSERT_NE(stage, nullptr);
    bool strongAlive = false;
    for (auto* e : stage->gameObject()->getComponentsInChildren<baseEnemyScript>(false))
        strongAlive = strongAlive || (e->roleId() == 1 && e->currHp() > 0);
    EXPECT_TRUE(strongAlive);
    playerScript* ant = stage->mainRoleScript.get();
    ASSERT_NE(ant, nullptr);
    EXPECT_EQ(ant->assistantStep, 0) << "arrived";
    EXPECT_FLOAT_EQ(ant->currHp(), ant->totalHp());
    EXPECT_NEAR(ant->transform().position().x, 0, 0.01f);
    EXPECT_NEAR(ant->transform().position().z, -1.13f, 0.01f);
}

}  // namespace
}  // namespace colony::test
