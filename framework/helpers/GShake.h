#pragma once
// Shakes its own transform's position (the tweening library's position shake).
#include "platform/engine/Component.h"

class GShake : public engine::Component {
public:
    // time seconds, strength str, vibrato count, randomness 90, no snapping, fading out.
    void SetForce(float time, float str, int count);
};
