// Plays content/scripts/first-rooms.txt on the real game from a fresh save, as the runner
// does: the guide's first rows, the dig labels of 8001, the trash can, the build time and
// room 8002 dug open; then the coin room, the coin box, the diamond pick-up, the skin spot,
// the grandfathers, and the queen's room, the food store and the gold mine dug open, its
// guard beaten and its yellow tree felled; the full-stack flag and its offers on the way.
#include <algorithm>
#include <cmath>
#include <string>

#include "ScriptedRun.h"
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
#include "platform/ui/Probe.h"

namespace colony::test {
namespace {

class FirstRooms : public ScriptedRun {};

TEST_F(FirstRooms, TheFirstRoomsScriptPlaysTheMapFromAFreshSave) {
    // The main ant's stack turning full or not, and its full-stack flag shown or hidden.
    struct Step {
        double t;  // frame time, as the timeline's
        double game;
        bool on;
    };
    std::vector<Step> fullSteps, flagSteps;
    bool wasFull = false, wasShown = false, flagFound = false;
    host->addHook(engine::Phase::EndOfFrame, [&] {
        stageBase* s = mgrGame::currStageBase.get();
        playerScript* ant = s ? s->mainRoleScript.get() : nullptr;
        if (!ant) return;
        const engine::GameObject* flag = ant->gameObject()->findInDescendants(playerScript::FULL_FLAG_NAME);
        flagFound = flagFound || flag;
        const bool full = ant->isMaxCarryed(), shown = flag && flag->activeSelf();
        const double t = engine::Time::unscaledTime(), game = engine::Time::time();
        if (full != wasFull) fullSteps.push_back({t, game, full});
        if (shown != wasShown) flagSteps.push_back({t, game, shown});
        wasFull = full;
        wasShown = shown;
    });
    const double ran = playScript("first-rooms.txt");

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
    // The diamond pick-up and the skin spot: paused while its offer is open, resumed when the
    // script closes the offer.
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
    const double offered = at("panel opened: PanelAdSkin", paused);
    ASSERT_GE(offered, paused);
    const double resumed = at("stage resumed: ad_drive_trigger", paused);
    const double closed = at("panel closed: PanelAdSkin", offered);
    ASSERT_GT(closed, offered);
    EXPECT_GE(resumed, closed);
    EXPECT_LT(resumed, ready + 62) << "resumed after the close tap at 60.5";

    // The full stack raises the flag over the ant once the last piece lands on it, and the
    // flag drops once the first piece leaves (game time: the offers hold it). The first
    // full stack with 8002 standing (the super evolution never offered) opens the
    // super-evolution offer 2.5 s later; declined, the next full stack offers the carry
    // property-up at once.
    EXPECT_TRUE(flagFound) << "the main ant's template holds its full-stack flag";
    ASSERT_GE(fullSteps.size(), 6u);
    ASSERT_EQ(flagSteps.size(), fullSteps.size());
    for (size_t i = 0; i < fullSteps.size(); ++i) {
        EXPECT_EQ(flagSteps[i].on, fullSteps[i].on) << i;
        EXPECT_GE(flagSteps[i].game, fullSteps[i].game) << i;
        EXPECT_LT(flagSteps[i].game - fullSteps[i].game, 0.5) << i;
    }
    const double second = at("room 8002 unlocked");
    size_t first = 0;
    while (first < flagSteps.size() && (!flagSteps[first].on || flagSteps[first].t < second)) ++first;
    ASSERT_LT(first + 2, flagSteps.size());
    const double revival = at("panel opened: PanelSuperRevivalDialog");
    EXPECT_NEAR(revival - flagSteps[first].t, 2.5, 0.05);
    EXPECT_EQ(count("panel opened: PanelSuperRevivalDialog"), 1);
    const double declined = at("panel closed: PanelSuperRevivalDialog", revival);
    ASSERT_GT(declined, revival);
    EXPECT_EQ(count("main ant super-sized shown"), 0) << "declined: the ant keeps its size";
    const double fullAgain = flagSteps[first + 2].t;
    ASSERT_GT(fullAgain, declined);
    EXPECT_NEAR(at("panel opened: PanelAdMainPropertyUpDialog", fullAgain), fullAgain, 0.5);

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

    // The queen's room, the food store and the gold mine dug open. The mine stands its
    // guard at the first mark of its dig area's "enemyFightHolder" and its two trees at the
    // marks of "buildingHolder": yellow (coins, 20 units) and blue (diamonds, 3).
    EXPECT_EQ(GameTimeline::roomsUnlocked(), "8001, 8002, 8003, 8004, 9999");
    const double mine = at("room 8004 unlocked");
    ASSERT_GT(mine, 0);
    EXPECT_GE(at("gold guard of 8004 at 0.0,-8.4", mine), mine);
    EXPECT_GE(at("money tree 8004/0 at -1.5,-9.5: 20 left, look 0", mine), mine);
    EXPECT_GE(at("money tree 8004/1 at 1.5,-9.5: 3 left, look 0", mine), mine);
    // Standing next to it, the ant beats the guard.
    const double killed = at("gold guard of 8004 killed", mine);
    ASSERT_GT(killed, mine);
    EXPECT_EQ(count("main ant died"), 0);
    // Standing in the yellow tree's fell area the ant fells a unit a second (fight speed
    // 1) for 10 coins each, the guard being dead; the look follows the stock (4 looks).
    const std::string yellow = "money tree 8004/0 at -1.5,-9.5: ";
    std::vector<double> felled;
    for (const auto& e : timeline.entries()) {
        if (e.t <= killed || e.text.rfind(yellow, 0) != 0) continue;
        felled.push_back(e.t);
        const int unitsLeft = std::stoi(e.text.substr(yellow.size()));
        EXPECT_EQ(unitsLeft, 20 - static_cast<int>(felled.size())) << e.text;
        const int look = std::clamp(static_cast<int>(std::floor((1 - unitsLeft / 20.0) * 4)) - 1, 0, 3);
        EXPECT_EQ(e.text.substr(e.text.find(", look ") + 7), std::to_string(look)) << e.text;
    }
    ASSERT_GE(felled.size(), 8u);
    for (size_t i = 1; i < felled.size(); ++i) EXPECT_NEAR(felled[i] - felled[i - 1], 1.0, 0.05);
    int coinSteps = 0;
    for (const auto& e : timeline.entries()) {
        if (e.t <= killed || e.text.rfind("coins ", 0) != 0) continue;
        const auto arrow = e.text.find(" -> ");
        EXPECT_EQ(std::stoll(e.text.substr(arrow + 4)) - std::stoll(e.text.substr(6, arrow - 6)), 10) << e.text;
        ++coinSteps;
    }
    EXPECT_EQ(coinSteps, static_cast<int>(felled.size()));
    EXPECT_EQ(count("money tree 8004/1 at 1.5,-9.5: 2 left, look 0"), 0) << "the blue tree stays whole";
}

TEST_F(FirstRooms, TapClicksANodeOfTheOpenPanelByItsPath) {
    std::string error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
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
    // The first touch starts the camera guide of 8001, which holds the ant a while; the
    // joystick tutorial's two tips are tapped away first.
    ASSERT_TRUE(script.parse("0 answer no\n0 touch\n0.5 tap PanelGuide/CC_comGuideTip\n1 tap PanelGuide/CC_comGuideTip\n"
                             "4 drag -90 0.5\n",
                             "drag.txt", &error))
        << error;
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
