#pragma once
// Fixture of the actor and place tests: the game managers on small tables (a main ant of
// role 1001 with carry limit 1 + 2 + owned dress 1, food rows, a food store 2201 and the
// locked building 8002), a stage root, and a main ant built from an object template
// with its body animator, carry anchor, full flag and hit-point bar. The stage root
// component sits on an inactive object; the actors live under the active "Stage".
#include <string>

#include "game/state/ManagerWorld.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"

namespace colony::test {

class ActorWorld : public ManagerWorld {
protected:
    void SetUp() override;
    // The main ant's object template (fields referenced by path).
    static std::string playerTemplate();
    // Builds the main ant under the stage root and lets it start.
    playerScript* makePlayer(bool completeHomeGuide = true);
    // A carried food object under the stage root.
    engine::GameObject* food(int32_t foodId);
    engine::Animator* bodyAnimator() const;
    engine::GameObject* anchor() const;

    engine::GameObject* stageObject = nullptr;
    stageBase* stage = nullptr;
    playerScript* player = nullptr;
};

}  // namespace colony::test
