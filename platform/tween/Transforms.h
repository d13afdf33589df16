#pragma once
// Tweens on engine transforms. The target of each is the Transform (for isTweening and
// kill) and it lives as long as the transform's scene object.
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"

namespace tween {

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // Euler angles blended as numbers: 720 turns twice
};

TweenPtr move(engine::Transform& t, engine::Vector3 to, float duration);
TweenPtr localMove(engine::Transform& t, engine::Vector3 to, float duration);
// axis 0 = x, 1 = y, 2 = z
TweenPtr moveAxis(engine::Transform& t, int axis, float to, float duration, bool local = false);
inline TweenPtr moveX(engine::Transform& t, float to, float d) { return moveAxis(t, 0, to, d); }
inline TweenPtr moveY(engine::Transform& t, float to, float d) { return moveAxis(t, 1, to, d); }
inline TweenPtr moveZ(engine::Transform& t, float to, float d) { return moveAxis(t, 2, to, d); }
inline TweenPtr localMoveX(engine::Transform& t, float to, float d) { return moveAxis(t, 0, to, d, true); }
inline TweenPtr localMoveY(engine::Transform& t, float to, float d) { return moveAxis(t, 1, to, d, true); }
inline TweenPtr localMoveZ(engine::Transform& t, float to, float d) { return moveAxis(t, 2, to, d, true); }

// `jumps` hops of height `power` on the way to `to`; ends exactly at `to`.
TweenPtr jump(engine::Transform& t, engine::Vector3 to, float power, int jumps, float duration);
TweenPtr localJump(engine::Transform& t, engine::Vector3 to, float power, int jumps, float duration);

// A flight in local space: one tween that jumps to `to` (as localJump), turns to
// `rotation` (as localRotateQuaternion) and scales to `scale` (as scale) over `duration`
// with one ease. A single pass sets every value a sequence joining those three tweens of
// the same duration would set, in the same order and on the same frames, at a fraction of
// the cost per frame (a carried stack has many in flight).
TweenPtr localFlight(engine::Transform& t, engine::Vector3 to, float power, int jumps, engine::Quaternion rotation,
                     engine::Vector3 scale, float duration);

TweenPtr rotate(engine::Transform& t, engine::Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr localRotate(engine::Transform& t, engine::Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr rotateQuaternion(engine::Transform& t, engine::Quaternion to, float duration);
TweenPtr localRotateQuaternion(engine::Transform& t, engine::Quaternion to, float duration);

TweenPtr scale(engine::Transform& t, engine::Vector3 to, float duration);
TweenPtr scale(engine::Transform& t, float uniform, float duration);

// Turns the forward axis toward a world point (the rotation is fixed when it starts).
TweenPtr lookAt(engine::Transform& t, engine::Vector3 worldPoint, float duration,
                engine::Vector3 up = engine::Vector3::up());

// Scale swings around its start by `punch`, `vibrato` times, dying out; back at the start
// at the end. Elasticity 0..1 scales the swings past the start.
TweenPtr punchScale(engine::Transform& t, engine::Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);

// Local position jitters around its start (directions from the engine's random
// generator), back at the start at the end.
TweenPtr shakePosition(engine::Transform& t, float duration, float strength = 1, int vibrato = 10,
                       float randomness = 90, bool snapping = false, bool fadeOut = true);

}  // namespace tween
