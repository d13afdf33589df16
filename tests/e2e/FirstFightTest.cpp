// Plays content/scripts/first-rooms.txt on the real game from a fresh save, as the runner
// does, and follows its fight: after 8002 stands the level-0 beetles come onto the lane,
// the standing ant beats both, each body gets a holder, the ant dissects them and takes
// the meat; guide rows 215 and 220 complete and level 0 clears with its banner queued.
#include <algorithm>

#include "framework/view/Director.h"
#include "game/startup/GameBoot.h"
#include "game/startup/GameTimeline.h"
#include "game/startup/ScriptPlayer.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"
#include "platform/net/Http.h"
#include "support/World.h"

namespace colony::test {
namespace {

class FirstFight : public World {
protected:
    void TearDown() override {
        net::Http::shutdown();
        World::TearDown();
    }
    double at(const std::string& text, double from = 0) const {
        for (const auto& e : timeline.entries())
            if (e.t >= from && e.text == text) return e.t;
        return -1;
    }
    int count(const std::string& text) const {
        const auto texts = timeline.texts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    GameTimeline timeline;
};

TEST_F(FirstFight, TheStandingAntBeatsTheLevelZeroBeetlesDissectsThemAndTakesTheMeat) {
    ScriptPlayer script;
    std::string error;
    ASSERT_TRUE(script.load(sourceDir() + "/content/scripts/first-rooms.txt", &error)) << error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    GameBoot::useRecord(std::nullopt);
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    timeline.start();
    GameBoot::play(*host, &script, &timeline, std::nullopt);

    const double unlocked = at("room 8002 unlocked");
    ASSERT_GT(unlocked, 0) << log->dump();
    // The two spawns announce the level before its strong-enemy tip.
    EXPECT_GE(at("level 0", unlocked), unlocked);
    const double first = at("enemy 3001 killed", unlocked);
    ASSERT_GT(first, unlocked);
    const double second = at("enemy 3001 killed", first + 0.01);
    ASSERT_GT(second, first);
    EXPECT_EQ(count("enemy 3001 killed"), 2);
    EXPECT_GE(at("level 0 cleared", first), second);
    EXPECT_GE(at("guide row 215 completed", first), second);
    EXPECT_TRUE(mgrGame::isKilledAllEnemy());
    // The banner went into the panel queue and opened.
    EXPECT_NE(Director::findPanel<PanelBase>(), nullptr);
    EXPECT_GT(at("panel opened: PanelWait", first), 0);

    // Each body became a pile of one piece (deadFoodCount 1), which the ant took.
    EXPECT_EQ(count("body dissected"), 2);
    EXPECT_GT(at("body dissected", second), second);
    EXPECT_GT(at("ant stack: 7003 7003", second), second);
    EXPECT_GT(at("guide row 220 completed", second), second);
    EXPECT_EQ(GameTimeline::antStack(), "7003 7003");
    // The ant won, hurt but alive (the script walks it on to the coins afterwards).
    stageBase* stage = mgrGame::currStageBase.get();
    ASSERT_NE(stage, nullptr);
    playerScript* ant = stage->mainRoleScript.get();
    ASSERT_NE(ant, nullptr);
    EXPECT_GT(ant->currHp(), 0);
    EXPECT_LT(ant->currHp(), ant->totalHp());
}

}  // namespace
}  // namespace colony::test
