#pragma once
// The meat pile's pick-up spot on a dead-enemy holder. Registration and the 80 ms poll are
// those of the building carry spots, except: no entry or exit events, every entering
// helper ant is appended (no step test, no duplicate test), and the main ant (stick
// released) takes the topmost idle piece first; a full main ant does not block the fight
// ants (step TO_OUT), who then take one piece each until the pile has none idle.
#include "game/world/places/baseCarryAreaScript.h"

class enemyDeadFoodCarryAreaScript : public baseCarryAreaScript {
public:
    static constexpr int32_t TO_OUT_STEP = 14;

    engine::Ref<engine::GameObject> carryHolder;  // template field: the pile

    void start() override {}
    // The last idle child of the pile; null when none.
    engine::GameObject* getValidCarryObject(baseRoleScript* roleScript) override;
    // The pile has an idle piece.
    bool canCarryFood();
    void doHitedHandle() override;
    void updateShowCount(bool) override {}
    bool acceptsAssistantOnEnter(baseAssistantPlayerScript*) override { return true; }
    void onMainRoleCarryAreaTriggerEnter(playerScript* role) override;
    void onMainRoleCarryAreaTriggerExit(playerScript* role) override;

    const engine::FieldList* templateFields() const override;
};
