// The chest grandfather on the real game, from content/Records/colony.json: the player
// walks the main ant into the grandfather's area when it shows up and stands there. Its
// leave waits while the ant stands in the area; its next appearance, 80 s after the first,
// stays its own 30 s instead of leaving the moment it has moved (or the moment the ant
// walks off, should it come back to the same spot).
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "game/startup/GameBoot.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Time.h"

namespace colony::test {
namespace {

class GrandfatherVisit : public ScriptedRun {
protected:
    std::vector<double> times(const std::string& prefix) const {
        std::vector<double> out;
        for (const auto& e : timeline.entries())
            if (e.text.rfind(prefix, 0) == 0) out.push_back(e.t);
        return out;
    }
    std::string lines() const {
        std::string out;
        for (const auto& e : timeline.entries()) out += std::to_string(e.t) + " " + e.text + "\n";
        return out;
    }
};

TEST_F(GrandfatherVisit, ALeaveHeldByTheStandingAntDoesNotCutTheNextVisitShort) {
    std::string error;
    // The first touch, then the stick is the test's: it walks to the grandfather once shown.
    ASSERT_TRUE(script.parse("0 answer no\n0.5 touch\n", "visit", &error)) << error;
    ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
    GameBoot::useRecord(readRecord("colony.json").dump());
    ASSERT_TRUE(GameBoot::boot(&error)) << error;
    timeline.start();
    script.output = [this](const std::string& s) { output += s; };

    std::optional<engine::Vector2> home;
    bool walkedIn = false, walkedOut = false;
    GameBoot::play(*host, &script, &timeline, 200.0, [&] {
        const double now = engine::Time::unscaledTime();
        if (!home) {
            if (stageBase* stage = mgrGame::currStageBase.get(); stage && stage->mainRoleScript) {
                const engine::Vector3 p = stage->mainRoleScript->transform().position();
                home = engine::Vector2{p.x, p.z};
            }
        }
        std::string at;
        if (!walkedIn && startingWith("chest grandfather shown at ", 0, &at) >= 0) {
            walkedIn = true;
            at = at.substr(27);
            script.walkTarget = engine::Vector2{std::stof(at.substr(0, at.find(','))), std::stof(at.substr(at.find(',') + 1))};
        }
        const std::vector<double> shown = times("chest grandfather shown");
        if (shown.size() < 2) return true;
        // Two seconds into the next visit the ant walks back home, out of any area.
        if (!walkedOut && home && now > shown[1] + 2) {
            walkedOut = true;
            script.walkTarget = home;
        }
        return now < shown[1] + 35;
    });
    const std::string text = lines();
    const std::vector<double> shown = times("chest grandfather shown");
    const std::vector<double> leaves = times("chest grandfather leaves");
    ASSERT_EQ(shown.size(), 2u) << text;
    EXPECT_NEAR(shown[1] - shown[0], 80, 5.5) << text;
    // The ant stood in the area through the first visit: no leave before the next one.
    for (double t : leaves) EXPECT_GE(t, shown[1]) << "left while the ant stood in its area\n" << text;
    // The second visit stays its 30 s (or longer, should the ant stand in its area again).
    ASSERT_FALSE(leaves.empty()) << text;
    EXPECT_GE(leaves.front() - shown[1], 29.8) << text;
    EXPECT_EQ(leaves.size(), 1u) << text;
    if (::testing::Test::HasFailure() || std::getenv("COLONY_E2E_TIMELINE")) std::cout << text << output;
}

}  // namespace
}  // namespace colony::test
