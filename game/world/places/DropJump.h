#pragma once
// The jump that puts a carried object into place (a drop spot, an egg hole, the queen's
// egg spot): a local jump of power 1.1 to the target in 0.2 s while the object turns back
// to no rotation. Callers join more steps and add their landing to the sequence.
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/tween/Sequence.h"

class baseRoleScript;

namespace dropjump {

constexpr float POWER = 1.1f;
constexpr float SECONDS = 0.2f;

tween::SequencePtr start(engine::GameObject& object, const engine::Vector3& localTarget);

// The main ant's drop is heard and announced ("MSG_MAIN_ROLE_DROPED_FOOD" with the food
// id); other roles drop silently. True for the main ant.
bool announceMainRoleDrop(const baseRoleScript& role, int32_t foodId);

}  // namespace dropjump
