#pragma once
// The helper ant base. Declared ahead with what the buildings and drop spots call; the
// step machine, placement and the death/revival cycle come later.
#include <cstdint>

#include "game/world/actors/baseRoleScript.h"

class baseAssistantPlayerScript : public baseRoleScript {
public:
    // Building whose drop spot the ant may use; 0 = any.
    int32_t targetBuildingId = 0;
    bool bSuperAntTipShown = false;

    // Places a newly spawned ant at position and starts its AI step.
    virtual void prepareWork(engine::Vector3 position) {
        transform().setPosition(position);
        startTimer();
    }
    virtual void showSuperAntTip() { bSuperAntTipShown = true; }
};
