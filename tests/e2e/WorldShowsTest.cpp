// The world's shows played as the runner plays them: the boss of the reward show on a
// level above 0 (content/scripts/boss-reward.txt), the main ant's super evolution after it
// falls on the lane (super-revival.txt) and the small corners of the colony map
// (colony-corners.txt). Each script names the timeline lines it shows; the tests check them
// and what stands behind them.
#include <cmath>
#include <string>

#include "ScriptedRun.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/DressParts.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"
#include "game/world/places/superBossRewardScript.h"

namespace colony::test {
namespace {

class WorldShows : public ScriptedRun {
protected:
    int64_t coins() const { return mItem::Inst ? mItem::Inst->getItemCountIgnoreAdapt("2") : -1; }
    // The coins the timeline shows at the first "coins a -> b" line at or after `from`: a.
    int64_t coinsBefore(double from) const {
        std::string text;
        if (startingWith("coins ", from, &text) < 0) return -1;
        return std::stoll(text.substr(6));
    }
    playerScript* ant() const {
        stageBase* s = mgrGame::currStageBase.get();
        return s ? s->mainRoleScript.get() : nullptr;
    }
};

TEST_F(WorldShows, TheBossRisesAfterALevelAboveZeroIsClearedPaysTenBlowsAndSinks) {
    playScript("boss-reward.txt", readRecord("level_1.json"));
    expectShown("boss-reward.txt");
    const double closed = at("panel closed: PanelEnemyCleanDialog");
    const double rises = at("boss rises", closed);
    ASSERT_GE(rises, closed) << output;
    EXPECT_LT(rises - closed, 0.5) << "the show starts with the dialog's notice";
    const double seated = at("boss seated, paying", rises);
    EXPECT_NEAR(seated - rises, 3, 0.2) << "three seconds up";
    const double sinks = at("boss sinks", seated);
    const double down = at("boss went down", sinks);
    EXPECT_NEAR(down - sinks, 3, 0.2) << "three seconds down";

    // Ten blows while seated, 15 coins each, and nothing more.
    int blows = 0;
    for (const auto& e : timeline.entries())
        if (e.text.rfind("boss blow ", 0) == 0) {
            ++blows;
            EXPECT_EQ(e.text, "boss blow " + std::to_string(blows) + " of 10 pays 15 coins");
            EXPECT_GT(e.t, seated);
            EXPECT_LE(e.t, sinks);
        }
    EXPECT_EQ(blows, 10);
    EXPECT_EQ(count("boss rises"), 1);
    const int64_t before = coinsBefore(seated);
    ASSERT_GE(before, 0);
    EXPECT_EQ(coins(), before + 150);

    // The boss is back below the ground.
    engine::GameObject* stage = mgrGame::currStageObject.get();
    auto* show = stage ? stage->getComponentInChildren<superBossRewardScript>(false) : nullptr;
    ASSERT_NE(show, nullptr);
    EXPECT_NEAR(show->scriptBoss->transform().localPosition().y, superBossRewardScript::HIDDEN_Y, 1e-3);
    EXPECT_FALSE(show->bComing || show->bSited || show->bBacking);
    // Every template the run loaded (stage, map, rooms, enemies, dresses) bound its fields.
    EXPECT_EQ(log->count("template field"), 0) << log->dump();
}

TEST_F(WorldShows, OnLevelZeroTheClearedLevelCallsNoBoss) {
    playScript("boss-reward.txt", readRecord("colony.json"));
    ASSERT_GE(at("level 0 cleared"), 0) << output;
    ASSERT_GE(at("panel closed: PanelEnemyCleanDialog"), 0) << output;
    EXPECT_EQ(count("boss rises"), 0);
    EXPECT_LT(startingWith("boss blow "), 0);
}

TEST_F(WorldShows, TheFallenAntTakesTheFreeSuperEvolutionAndShowsItsEffect) {
    playScript("super-revival.txt", readRecord("level_5.json"));
    expectShown("super-revival.txt");
    const double closed = at("panel closed: PanelSuperRevivalDialog");
    const double effect = at("super-evolution effect 943_e_revive_01 shown", closed);
    ASSERT_GE(effect, closed) << output;
    // The effect plays for one second of real time.
    EXPECT_NEAR(at("super-evolution effect 943_e_revive_01 hidden", effect) - effect, 1, 0.2);
    ASSERT_NE(mItem::Inst, nullptr);
    EXPECT_EQ(mItem::Inst->getItemAmount("512", true), 0);
    EXPECT_EQ(mItem::Inst->getItemAmount("554", true), 1);
    playerScript* a = ant();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->rootObject->transform().localScale().x, 1.6f);
    EXPECT_GT(a->currHp(), 0);
    EXPECT_FALSE(log->contains("943_e_revive_01.prefab|")) << "the template is in the pack";
}

TEST_F(WorldShows, TheColonyCornersReactToTheAnt) {
    playScript("colony-corners.txt", readRecord("colony.json"));
    expectShown("colony-corners.txt");
    EXPECT_FALSE(log->contains("fx_map_water.prefab|")) << "the water effect is in the pack";

    // The receive box pays one coin a tick while the room's coin list holds coins.
    const double first = at("coins received 1");
    ASSERT_GE(first, 0);
    EXPECT_GE(count("coins received 1"), 3) << output;
    EXPECT_TRUE(mgrGame::isReceiveGuideMoney("1")) << "its reward key is recorded";

    // The shadow camera keeps behind the ant.
    playerScript* a = ant();
    ASSERT_NE(a, nullptr);
    auto* follow = mgrGame::currStageObject->getComponentInChildren<CameraFollow>(false);
    ASSERT_NE(follow, nullptr);
    const engine::Vector3 p = follow->transform().position(), q = a->transform().position();
    EXPECT_LT(std::abs(p.x - q.x), 0.5f);
    EXPECT_LT(p.z, q.z) << "behind the ant, looking down at it";
}

}  // namespace
}  // namespace colony::test
