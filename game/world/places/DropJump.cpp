/*
 * Builds the jump of a dropped object and reports the main ant's drops. The two functions do not
 * call each other.
 */
#include "game/world/places/DropJump.h"

#include <string>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/baseRoleScript.h"
#include "platform/tween/Transforms.h"

namespace dropjump {

tween::SequencePtr start(engine::GameObject& object, const engine::Vector3& localTarget) {
    auto& t = object.transform();
    auto seq = tween::sequence();
    seq->setTarget(&t, object.lifeToken());
    seq->append(tween::localJump(t, localTarget, POWER, 1, SECONDS));
    // join runs the turn alongside the jump, so both end at 0.2 s; append would turn the object
    // only after it had landed.
    seq->join(tween::localRotateQuaternion(t, engine::Quaternion::identity(), SECONDS));
    return seq;
}

bool announceMainRoleDrop(const baseRoleScript& role, int32_t foodId) {
    if (role.roleType != ROLE_TYPE::MAIN_ROLE) return false;
    mgrGame::playDropSound();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_MAIN_ROLE_DROPED_FOOD, std::to_string(foodId));
    return true;
}

}  // namespace dropjump
