// Plays content/scripts/first-rooms.txt on the real game from a fresh save, as the runner
// does: the guide's first rows, the dig labels of 8001, the trash can, the build time and
// room 8002 dug open; then the coin room, the coin box, the diamond pick-up, the skin spot
// and the grandfathers.
#include <algorithm>
#include <cmath>
#include <string>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/startup/GameBoot.h"
#include "game/startup/GameTimeline.h"
#include "game/startup/ScriptPlayer.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"
#include "game/ui/hud/PanelGame.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Time.h"
#include "platform/net/Http.h"
#include "platform/ui/Probe.h"
#include "support/World.h"

namespace colony::test {
namespace {

class FirstRooms : public World {
protected:
    void TearDown() override {
        net::Http::shutdown();
        World::TearDown();
    }
    // The frame time of the first entry with that text at or after `from`; -1 when none.
    double at(const std::string& text, double from = 0) const {
        for (const auto& e : timeline.entries())
            if (e.t >= from && e.text == text) return e.t;
        return -1;
    }
    GameTimeline timeline;
};

TEST_F(FirstRooms, TheFirstRoomsScriptDigs8001And8002FromAFreshSave) {
    ScriptPlayer script;
    std::string error;
    ASSERT_TRUE(script.load(sourceDir() + "/content/scripts/first-rooms.txt", &error)) << error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    GameBoot::useRecord(std::nullopt);
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    timeline.start();
    std::string dumped;
    script.output = [&dumped](const std::string& s) { dumped += s; };
    const double ran = GameBoot::play(*host, &script, &timeline, std::nullopt);

    const double ready = at("map ready");
    ASSERT_GE(ready, 0) << log->dump();
    EXPECT_NEAR(ran, ready + script.lastTime() + 1, 1.0 / 60);
    // Row 200 runs after the first touch; 8001's label counts down as the ant digs.
    EXPECT_GE(at("guide row 200 started"), ready);
    std::vector<std::string> labels;
    for (const auto& t : timeline.texts())
        if (t.rfind("dig area 8001 label ", 0) == 0) labels.push_back(t.substr(20));
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1", "0"}));
    const double paid = at("room 8001 paid, building for 5 s");
    ASSERT_GT(paid, ready);
    EXPECT_GT(at("guide row 200 completed"), ready);
    EXPECT_LT(at("guide row 200 completed"), paid);
    // The room stands after its build time; row 205 waits for it.
    const double unlocked = at("room 8001 unlocked");
    EXPECT_NEAR(unlocked - paid, 5, 1.0);
    EXPECT_GE(at("guide row 205 completed"), unlocked);
    EXPECT_GE(at("guide row 210 started"), unlocked);

    // The trash can takes the blocks one per 80 ms.
    std::vector<double> drops;
    for (size_t i = 1; i < timeline.entries().size(); ++i) {
        const auto& e = timeline.entries()[i];
        if (e.text.rfind("ant stack:", 0) != 0 || e.t <= paid || e.t > unlocked) continue;
        drops.push_back(e.t);
    }
    ASSERT_GE(drops.size(), 3u);
    for (size_t i = 1; i < drops.size(); ++i) EXPECT_NEAR(drops[i] - drops[i - 1], 0.08, 0.02);

    // 8002 dug open.
    EXPECT_GT(at("room 8002 unlocked"), unlocked);
    EXPECT_TRUE(mgrBuilding::isUnlockedBuildingId(8002));
    EXPECT_EQ(GameTimeline::roomsUnlocked(), "8001, 8002");
    // The script goes on to the fight; the stack emptied into the trash can before it.
    EXPECT_GT(at("ant stack: (empty)", paid), paid);
    engine::GameObject* map = mgrGame::currStageBase->showSceneMapObject.get();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->findInDescendants("Building_8001_IncubateDig"), nullptr);
    EXPECT_NE(map->findInDescendants("Building_8002_EnemyRoad"), nullptr);

    // The coin room: one touch flies its three coins of 5, credited as they arrive (coins
    // landing in one frame show as one step), and the total is announced once. The coin box
    // outside any room credits nothing.
    std::vector<double> received;
    int64_t credited = 0;
    for (const auto& e : timeline.entries()) {
        // Earlier receipts are the fight's rewards.
        if (e.t > ready + 50 && e.text.rfind("coins received ", 0) == 0) {
            EXPECT_EQ(e.text, "coins received 15");
            received.push_back(e.t);
        }
        if (e.t > ready + 50 && e.t < ready + 53 && e.text.rfind("coins ", 0) == 0 &&
            e.text.rfind("coins received", 0) != 0) {
            const auto arrow = e.text.find(" -> ");
            const int64_t step = std::stoll(e.text.substr(arrow + 4)) - std::stoll(e.text.substr(6, arrow - 6));
            EXPECT_EQ(step % 5, 0) << e.text;
            credited += step;
        }
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(credited, 15);
    EXPECT_EQ(map->findInDescendants("CoinBox")->childCount(), 0) << "its coins flew to the ant";
    // The diamond pick-up and the skin spot: paused, and resumed as its dialog cannot open.
    int diamondSteps = 0;
    for (const auto& e : timeline.entries())
        if (e.text.rfind("diamonds ", 0) == 0) {
            const auto arrow = e.text.find(" -> ");
            EXPECT_EQ(std::stoll(e.text.substr(arrow + 4)) - std::stoll(e.text.substr(9, arrow - 9)), 1) << e.text;
            EXPECT_GT(e.t, ready + 56);
            ++diamondSteps;
        }
    EXPECT_EQ(diamondSteps, 1);
    const double paused = at("stage paused: ad_drive_trigger", ready + 58);
    ASSERT_GT(paused, 0);
    EXPECT_LT(at("stage resumed: ad_drive_trigger", paused) - paused, 0.1);

    // The chest grandfather comes about 50 s after the map is ready within 12 units of the
    // ant, and leaves 30 s later.
    double shown = -1, left = -1;
    for (const auto& e : timeline.entries()) {
        if (shown < 0 && e.text.rfind("chest grandfather shown at ", 0) == 0) {
            shown = e.t;
            const std::string at = e.text.substr(27);
            const float x = std::stof(at.substr(0, at.find(','))), z = std::stof(at.substr(at.find(',') + 1));
            EXPECT_LE(std::abs(x + 1.2f), 12);
            EXPECT_LE(std::abs(z + 3.5f), 12);
        }
        if (shown > 0 && left < 0 && e.text.rfind("chest grandfather leaves", 0) == 0) left = e.t;
    }
    ASSERT_GT(shown, 0);
    EXPECT_NEAR(shown - ready, 50, 5.5);
    // 30 s, or later when the ant stands in its area then and steps out afterwards.
    EXPECT_GE(left - shown, 29.8);
    EXPECT_LT(left - shown, 45);
}

TEST_F(FirstRooms, TapClicksANodeOfTheOpenPanelByItsPath) {
    std::string error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    ScriptPlayer script;
    ASSERT_TRUE(script.parse("0 answer no\n0 tap PanelGame/cc_buttonStartGame\n0.5 tap PanelGame/cc_noSuchNode\n", "tap.txt", &error)) << error;
    std::string out;
    script.output = [&out](const std::string& s) { out += s; };
    int clicks = 0;
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED, [&clicks] {
        PanelGame* panel = Director::findPanel<PanelGame>();
        ui::Component* root = panel && panel->getResNode() ? panel->getResNode() : panel;
        if (ui::Node* button = root ? root->getChild("cc_buttonStartGame") : nullptr)
            button->onClick([&clicks](ui::EventContext&) { ++clicks; });
    });
    GameBoot::play(*host, &script, nullptr, std::nullopt);
    EXPECT_EQ(clicks, 1) << out;
    EXPECT_NE(out.find("tap PanelGame/cc_noSuchNode: no such node"), std::string::npos) << out;
}

TEST_F(FirstRooms, TheStartGameScriptHidesTheStartOverlayInTheDumpedTree) {
    ScriptPlayer script;
    std::string error;
    ASSERT_TRUE(script.load(sourceDir() + "/content/scripts/start-game.txt", &error)) << error;
    ASSERT_EQ(script.lines().size(), 2u);
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    std::string out;
    script.output = [&out](const std::string& s) { out += s; };
    GameBoot::play(*host, &script, nullptr, std::nullopt);
    EXPECT_EQ(out, "") << "every tap reached its node";
    // What --dump-ui prints at the end of the run.
    const std::string tree = ui::dumpTree();
    EXPECT_NE(tree.find("\"cc_buttonStartGame\" hidden"), std::string::npos) << tree;
    // The action prints the same tree at its time.
    ASSERT_TRUE(script.parse("0 dump-ui\n", "dump.txt", &error)) << error;
    script.step(0);
    EXPECT_EQ(out, tree);
}

// A dialog that pauses the game holds game time, not the run: --seconds and script times
// count frame time.
TEST_F(FirstRooms, SecondsAndScriptTimesCountFrameTimeWhileGameTimeIsHeld) {
    std::string error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    ScriptPlayer script;
    ASSERT_TRUE(script.parse("1 dump-ui\n", "paused.txt", &error)) << error;
    std::string out;
    script.output = [&out](const std::string& s) { out += s; };
    std::optional<double> pausedAt;
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED, [&pausedAt] {
        engine::Time::setTimeScale(0);
        pausedAt = engine::Time::time();
    });
    const double ran = GameBoot::play(*host, &script, nullptr, 40.0);
    engine::Time::setTimeScale(1);
    EXPECT_NEAR(ran, 40, 1.0 / 60);
    ASSERT_TRUE(pausedAt.has_value()) << log->dump();
    EXPECT_NEAR(engine::Time::time(), *pausedAt, 1e-6) << "game time held";
    EXPECT_FALSE(out.empty()) << "the line at 1 s ran while game time was held";
}

TEST_F(FirstRooms, DragHoldsTheStickForItsTimeAtItsAngle) {
    std::string error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    ScriptPlayer script;
    // The first touch starts the camera guide of 8001, which holds the ant a while.
    ASSERT_TRUE(script.parse("0 answer no\n0 touch\n4 drag -90 0.5\n", "drag.txt", &error)) << error;
    std::optional<engine::Vector3> before;
    bool heldDuringDrag = false;
    host->addHook(engine::Phase::EndOfFrame, [&] {
        stageBase* s = mgrGame::currStageBase.get();
        if (!s || !s->mainRoleScript) return;
        if (script.stickHeld() && script.dragEnd > 0 && !before) before = s->mainRoleScript->transform().position();
        heldDuringDrag = heldDuringDrag || (script.stickHeld() && JoyStick::activeDir);
    });
    GameBoot::play(*host, &script, nullptr, std::nullopt);
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(heldDuringDrag);
    EXPECT_FALSE(script.stickHeld()) << "lifted after its 0.5 s";
    EXPECT_FALSE(JoyStick::activeDir);
    EXPECT_LT(mgrGame::currStageBase->mainRoleScript->transform().position().x, before->x - 0.5f) << "-90 is left";
}

}  // namespace
}  // namespace colony::test
