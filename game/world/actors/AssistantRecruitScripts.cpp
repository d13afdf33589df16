/*
 * Finds where a recruit stands and holds a polled trigger that can pause the stage. The trigger
 * walks two parents up to read the building id of the pay area, so it depends on that nesting. Its
 * marks and last time are shared by update() and onTriggerExit().
 */
#include "game/world/actors/AssistantRecruitScripts.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/state/mgrBuilding.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/moneyUnlockAreaScript.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(AssistantRecruitScript);
ENGINE_REGISTER_COMPONENT(AssistantRecruitTriggerAreaScript);

engine::Vector3 AssistantRecruitScript::getIdleHolderPos() const {
    const engine::GameObject* holder = gameObject()->childByName(WAIT_HOLDER_NAME);
    return holder ? holder->transform().position() : transform().position();
}

void AssistantRecruitScript::addServiceBuildingTypeList(int32_t type) {
    // The single field keeps the latest type, while the list keeps them all, duplicates included:
    // adding 3 then 5 leaves 5 and {3, 5}.
    serviceBuildingType = type;
    serviceBuildingTypeList.push_back(type);
}

void AssistantRecruitTriggerAreaScript::update() {
    if (!bHiting || bHandled) return;
    const int64_t now = Tools::monotonicMillisecond();
    // Leaving at 1000 ms with a gap of 300 blocks handling until 1300 ms.
    if (now - lastHandleHitTime < HandleHitGap) return;
    engine::Transform* parent = transform().parent();
    engine::Transform* grand = parent ? parent->parent() : nullptr;
    auto* area = grand ? grand->gameObject()->getComponent<moneyUnlockAreaScript>() : nullptr;
    if (!area || !mgrBuilding::isUnlockedBuildingId(area->buildingId)) return;
    // Set only once the building is unlocked, so a locked one is polled again next frame;
    // afterwards it limits the pause to one until the exit.
    bHandled = true;
    lastHandleHitTime = now;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_PAUSE_STAGE, std::string(PAUSE_REASON));
}

void AssistantRecruitTriggerAreaScript::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->getComponent<playerScript>()) return;
    bHiting = false;
    bHandled = false;
    lastHandleHitTime = Tools::monotonicMillisecond();
}

const engine::FieldList* AssistantRecruitTriggerAreaScript::templateFields() const {
    static const engine::FieldList f{engine::field("HandleHitGap", &AssistantRecruitTriggerAreaScript::HandleHitGap)};
    return &f;
}
