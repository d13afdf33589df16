#pragma once
// The body of a dead enemy (one holder per body, placed by the stage root): one actor at a
// time holds its dissection slot and cuts it, at the holder's digAttack x role ratio per
// second of game time, up to the dead role's dissectionPercent; the ring shows the share
// done. At the target the body is destroyed, a pile of meat (deadFoodCount pieces, 10
// when 0 or less, raised by research 1) appears under carryHolder and
// "MSG_DISSECTION_COMPLTED" goes out (queued, payload engine::Ref<EnemyDeadFoodHolderScript>).
// Once the pile is empty the holder removes itself 3 s later (monotonic clock).
//
// Slot operations tolerate a free slot; a slot whose holder is gone counts as free.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class baseRoleScript;
class ProgressObjectScript;

class EnemyDeadFoodHolderScript : public engine::Component {
public:
    static constexpr int32_t DEFAULT_DEAD_FOOD_COUNT = 10;
    static constexpr int64_t CLEAN_SELF_DELAY_MS = 3000;
    static constexpr float PILE_STEP_Z = 0.2f;

    // ---- template fields ----
    engine::Ref<engine::GameObject> carryHolder;
    engine::Ref<ProgressObjectScript> dissectionProgress;

    // ---- state ----
    // The dead actor this holder was spawned for (set by the stage root).
    engine::Ref<baseRoleScript> scriptDeadRole;
    float dissectionPercent = 0;
    bool bFoodGenCompleted = false;
    int64_t markCleanSelfTime = 0;  // monotonic ms, 0 = none
    engine::Ref<baseRoleScript> scriptDissectionRole;

    // ---- the dissection slot ----
    // Below 100, nobody holds the slot and the body is not cut up yet (a role whose
    // target is below 100 would otherwise be claimed again once it is a pile).
    bool canDissection() const { return dissectionPercent < 100 && !scriptDissectionRole && !bFoodGenCompleted; }
    bool isDissectioning() const { return static_cast<bool>(scriptDissectionRole); }
    // Somebody other than role holds the slot.
    bool isOtherRoleDissection(const baseRoleScript* role) const {
        return scriptDissectionRole && scriptDissectionRole.get() != role;
    }
    bool startDissection(baseRoleScript* role);
    bool stopDissection(const baseRoleScript* role);
    void stopDissectionIfMe(const baseRoleScript* role) { stopDissection(role); }

    // ---- the pile ----
    // carryHolder exists, has children and no removal is scheduled.
    bool isValidCarryFood() const;
    bool canCarryFood() const { return bFoodGenCompleted && isValidCarryFood(); }
    void genDeadFood(int32_t roleId);

    void start() override;
    void update() override;
    const engine::FieldList* templateFields() const override;

private:
    // One frame of cutting; true when the body was finished in this frame.
    bool advanceDissection();
};
