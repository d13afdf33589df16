/*
 * Shakes its own object's position through the tween library, using the caller's time, strength
 * and count.
 */
#include "framework/helpers/GShake.h"

#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"

void GShake::SetForce(float time, float str, int count) {
    tween::shakePosition(transform(), time, str, count, 90, false, true);
}

ENGINE_REGISTER_COMPONENT(GShake);
