#pragma once
// A building's pick-up spot. Declared ahead with the count refresh its building asks
// for; the hand-over poll and the family members come later.
#include "platform/engine/Component.h"

class baseCarryAreaScript : public engine::Component {
public:
    int updateShowCountCalls = 0;
    // Refreshes the count label (facing the camera when bAdaptRot).
    virtual void updateShowCount(bool bAdaptRot) {
        (void)bAdaptRot;
        ++updateShowCountCalls;
    }
};
