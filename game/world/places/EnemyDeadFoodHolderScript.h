#pragma once
// The body of a dead enemy that one actor at a time dissects into a meat pile.
// Declared ahead with its single dissection slot; the dissection, the ring and the pile
// come later.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class baseRoleScript;

class EnemyDeadFoodHolderScript : public engine::Component {
public:
    float dissectionPercent = 0;
    // The dead actor this holder was spawned for (set by the stage root).
    engine::Ref<baseRoleScript> scriptDeadRole;
    engine::Ref<baseRoleScript> dissectionRole;

    // Dissection below 100 and nobody holds the slot.
    bool canDissection() const { return dissectionPercent < 100 && !dissectionRole; }
    // Somebody other than role holds the slot.
    bool isOtherRoleDissection(const baseRoleScript* role) const {
        return dissectionRole && dissectionRole.get() != role;
    }
    bool startDissection(baseRoleScript* role) {
        if (dissectionRole) return false;
        dissectionRole = engine::Ref<baseRoleScript>(role);
        return true;
    }
    bool stopDissection(const baseRoleScript* role) {
        if (!dissectionRole || dissectionRole.get() != role) return false;
        dissectionRole.reset();
        return true;
    }
    void stopDissectionIfMe(const baseRoleScript* role) { stopDissection(role); }
};
