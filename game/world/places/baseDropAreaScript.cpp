/*
 * Moves carried objects from ants onto a building's drop holder. Enter contacts register roles
 * that carry something, and a timer calls doHitedHandle(), which serves the main ant first and
 * otherwise the helpers. tryDoHitDropObject() takes one object off the stack and starts its jump;
 * landDropObject() finishes the work when the jump completes, so each drop has a start hook and a
 * later landing hook. The holder's child count serves as fill level and as next stack index. Meat
 * areas reuse this path but turn the landed object into a stored count.
 */
#include "game/world/places/baseDropAreaScript.h"

#include <algorithm>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "game/world/places/DropJump.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "platform/engine/Template.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(baseDropAreaScript);
ENGINE_REGISTER_COMPONENT(baseFoodStoreMeatDropScript);
ENGINE_REGISTER_COMPONENT(baseQueneDeliveryMeatDropScript);

namespace {

// Accepts null and returns null for an object without the food component, so callers must test the
// result.
carryFoodObjectScript* foodOf(engine::GameObject* go) {
    return go ? go->getComponent<carryFoodObjectScript>() : nullptr;
}
}  // namespace

void baseDropAreaScript::start() { findBuilding(); }

void baseDropAreaScript::findBuilding() {
    if (!buildingScript)
        buildingScript =
            engine::Ref<baseBuildingScript>(gameObject()->getComponentInParent<baseBuildingScript>(true));
}

int32_t baseDropAreaScript::buildingId() {
    findBuilding();
    return buildingScript ? buildingScript->getBuildingId() : 0;
}

// ---- registration ----

void baseDropAreaScript::innerCollisEnter(engine::Collider& other) {
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role) return;
    if (auto* player = dynamic_cast<playerScript*>(role)) {
        onMainRoleDropAreaTriggerEnter(player);
        // The handler registers only a main ant that carries something, so one with an empty stack
        // does not start the poll.
        if (!hitedPlayerScript) return;
    } else {
        if (isIgnoreAssistant()) return;
        auto* ant = dynamic_cast<baseAssistantPlayerScript*>(role);
        // A second contact must not list the same ant twice, and an ant with nothing to drop or a
        // spot without a building id is left out.
        if (!ant || isHitedAssistant(ant) || !ant->isCarrying() || buildingId() == 0) return;
        hitedAssistantScriptList.emplace_back(ant);
    }
    if (currTimerUid.empty()) startPoll();
}

void baseDropAreaScript::onMainRoleDropAreaTriggerEnter(playerScript* role) {
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ENTER_BUILDING_DROP_AREA, engine::Ref<baseDropAreaScript>(this));
    if (!hitedPlayerScript && role->isCarrying()) hitedPlayerScript = engine::Ref<playerScript>(role);
}

void baseDropAreaScript::onMainRoleDropAreaTriggerExit(playerScript* role) {
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_EXIT_BUILDING_DROP_AREA, engine::Ref<baseDropAreaScript>(this));
    if (hitedPlayerScript.get() == role) hitedPlayerScript.reset();
}

void baseDropAreaScript::innerCollisExit(engine::Collider& other) {
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role) return;
    if (auto* player = dynamic_cast<playerScript*>(role)) {
        // Must be read before the handler below, which clears the ref.
        const bool wasRegistered = hitedPlayerScript.get() == player;
        onMainRoleDropAreaTriggerExit(player);
        if (!wasRegistered) return;
    } else {
        if (isIgnoreAssistant()) return;
        auto* ant = dynamic_cast<baseAssistantPlayerScript*>(role);
        // The test for a null ant matters: a ref to a destroyed ant also yields null, so without
        // it a failed cast would match such an entry.
        auto it = std::find_if(hitedAssistantScriptList.begin(), hitedAssistantScriptList.end(),
                               [ant](const engine::Ref<baseAssistantPlayerScript>& r) { return ant && r.get() == ant; });
        if (it == hitedAssistantScriptList.end()) return;
        hitedAssistantScriptList.erase(it);
    }
    std::erase_if(hitedAssistantScriptList, [](const engine::Ref<baseAssistantPlayerScript>& r) { return !r; });
    if (!hitedPlayerScript && hitedAssistantScriptList.empty()) stopPoll();
}

bool baseDropAreaScript::isHitedAssistant(baseAssistantPlayerScript* role) {
    return std::any_of(hitedAssistantScriptList.begin(), hitedAssistantScriptList.end(),
                       [role](const engine::Ref<baseAssistantPlayerScript>& r) { return r.get() == role; });
}

// The interval is cut to whole milliseconds before it becomes a float; a frame count of 5 gives 5
// * 0.016 * 1000 = 80. The callback holds a ref, so a tick after the area is gone does nothing.
void baseDropAreaScript::startPoll() {
    bHiting = true;
    engine::Ref<baseDropAreaScript> self(this);
    TimerDataStruct data;
    data.caller = engine::Ref<const engine::Lifetime>(gameObject());
    data.dur = static_cast<float>(static_cast<int64_t>(getHitHandleFrameCount() * 0.016 * 1000));
    data.timerCall = [self](float) {
        if (auto* s = self.get()) s->doHitedHandle();
    };
    currTimerUid = mgrGame::addTimerLoopCall(data);
}

void baseDropAreaScript::stopPoll() {
    bHiting = false;
    if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
    currTimerUid.clear();
}

// ---- the poll ----

void baseDropAreaScript::doHitedHandle() {
    if (!bHiting || buildingId() == 0) return;
    std::erase_if(hitedAssistantScriptList, [](const engine::Ref<baseAssistantPlayerScript>& r) { return !r; });
    if (!hitedPlayerScript && hitedAssistantScriptList.empty()) return;
    // A missing or full holder ends the step for the main ant and the helpers alike.
    if (!getCurrentDropHolderObject() || isDropFulled(false)) return;

    engine::Ref<baseDropAreaScript> self(this);
    if (playerScript* player = hitedPlayerScript.get(); player && !JoyStick::activeDir) {
        // The callback passed here runs when the object lands; the success hook below runs at
        // once, while the object is still in the air.
        const int32_t dropped = tryDoHitDropObject(player, [self](baseRoleScript* r, carryFoodObjectScript* f) {
            if (auto* s = self.get()) s->onPlayerDropObjectEffectComplated(r, f);
        });
        // After a drop by the main ant the helpers wait for the next tick. A result of 0 gives
        // them their turn now.
        if (dropped != 0) {
            onPlayerDropObjectSuccessed();
            return;
        }
    }
    const int32_t id = buildingId();
    const auto ants = hitedAssistantScriptList;  // a drop may change the list
    for (const auto& ref : ants) {
        baseAssistantPlayerScript* ant = ref.get();
        // An ant must stand still and be bound for this building or for none: with id 5, ants with
        // target 0 or 5 may drop, and one with target 7 is skipped.
        if (!ant || (ant->targetBuildingId != 0 && ant->targetBuildingId != id) || !ant->isMoveStoped()) continue;
        const int32_t dropped = tryDoHitDropObject(ant, [self](baseRoleScript* r, carryFoodObjectScript* f) {
            if (auto* s = self.get()) s->onAssistantDropObjectEffectComplated(r, f);
        });
        if (dropped != 0) onAssistantDropObjectSuccessed();
    }
}

// Without a building the area counts as not full. Without a holder the flag decides: false reports
// full, true reports not full. Otherwise the child count is compared with the stack size, so with
// a size of 8, seven children leave room and eight do not. Objects still jumping are counted
// because they are already children.
bool baseDropAreaScript::isDropFulled(bool bIgnroeDropHolderExist) {
    findBuilding();
    baseBuildingScript* b = buildingScript.get();
    if (!b) return false;
    engine::GameObject* holder = getCurrentDropHolderObject();
    if (!holder) return !bIgnroeDropHolderExist;
    return holder->childCount() >= b->getDropStackCount();
}

std::optional<DropCountBarFoodInfo> baseDropAreaScript::getFoodInfo() {
    findBuilding();
    baseBuildingScript* b = buildingScript.get();
    engine::GameObject* holder = getCurrentDropHolderObject();
    // The info needs the building, its row and the holder; if one is missing, the caller gets an
    // empty optional.
    if (!b || !b->buildingData || !holder) return std::nullopt;
    DropCountBarFoodInfo info;
    info.buildingId = std::atoi(b->buildingData->id.value_or("0").c_str());
    info.foodId = 1;
    info.currCount = holder->childCount();
    info.maxCount = b->getDropStackCount();
    info.target = engine::Ref<engine::GameObject>(gameObject());
    info.targetBamboo = engine::Ref<engine::GameObject>(holder);
    return info;
}

// Stacks in fixed steps of 0.2 from the holder's origin, whatever the food height: index 0 lies at
// 0, index 3 at 0.6.
engine::Vector3 baseDropAreaScript::getPosByObjectIndex(int32_t index, float foodHeight) {
    (void)foodHeight;
    return {0, static_cast<float>(index) * 0.2f, 0};
}

// Positions follow the child order, so calling this after a landing closes gaps left by removed
// objects.
void baseDropAreaScript::adaptFoodPosition() {
    engine::GameObject* holder = getCurrentDropHolderObject();
    if (!holder) return;
    for (int i = 0; i < holder->childCount(); ++i) {
        engine::GameObject* child = holder->child(i);
        auto* food = foodOf(child);
        child->transform().setLocalPosition(getPosByObjectIndex(i, food ? food->getHeight() : 0));
    }
}

// ---- drops ----

engine::GameObject* baseDropAreaScript::takeDropObject(baseRoleScript* role) {
    engine::GameObject* holder = getCurrentDropHolderObject();
    if (!role || !holder) return nullptr;
    auto& list = role->carryedGameObjestList;
    // Searches from the top of the stack down and passes over objects the filter rejects. With
    // meat below an egg, a meat area takes the meat and leaves the egg.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        engine::GameObject* go = list[i].get();
        if (!go || !filterValidDropObject(go)) continue;
        // Not idle while in flight; landDropObject() sets the flag again.
        if (auto* food = foodOf(go)) food->bIdle = false;
        list.erase(list.begin() + i);
        // Becoming a child at once reserves the place: the next fill check and the next target
        // index already include this object.
        go->transform().setParent(&holder->transform(), true);
        return go;
    }
    return nullptr;
}

void baseDropAreaScript::landDropObject(baseRoleScript* role, carryFoodObjectScript* food,
                                        const EffectCompleteAction& action, bool adaptPositions) {
    // Role and food may both be null here, since either can vanish during the jump. The action
    // comes after the idle flag and the positions because it may destroy the food, which must not
    // be touched afterwards.
    if (role) role->checkShowFullFlag(false);
    if (food) food->bIdle = true;
    if (adaptPositions) adaptFoodPosition();
    if (action) action(role, food);
    // Only the main ant's last object gets here, when its stack has become empty.
    if (role && role->roleType == ROLE_TYPE::MAIN_ROLE && !role->isCarrying())
        mgrMainRole::tryShowSuperUpPropertyDialog(2, false);
}

int32_t baseDropAreaScript::tryDoHitDropObject(baseRoleScript* scriptRole, EffectCompleteAction effCompleteAction) {
    engine::GameObject* go = takeDropObject(scriptRole);
    if (!go) return 0;
    auto* food = foodOf(go);
    const int32_t foodId = food ? food->getFoodId() : 0;
    engine::GameObject* holder = getCurrentDropHolderObject();
    // The object is already a child, so its index is the count minus one: dropped onto three
    // others it is the fourth child, index 3, at height 0.6.
    const engine::Vector3 target = getPosByObjectIndex(holder->childCount() - 1, food ? food->getHeight() : 0);

    engine::Ref<baseDropAreaScript> self(this);
    engine::Ref<baseRoleScript> role(scriptRole);
    engine::Ref<carryFoodObjectScript> foodRef(food);
    auto seq = dropjump::start(*go, target);
    // If the area is gone when the jump ends, none of the landing steps run.
    seq->onComplete([self, role, foodRef, action = std::move(effCompleteAction)] {
        if (auto* s = self.get()) s->landDropObject(role.get(), foodRef.get(), action, true);
    });
    dropjump::announceMainRoleDrop(*scriptRole, foodId);
    return foodId;
}

const engine::FieldList& baseDropAreaScript::baseFieldList() {
    static const engine::FieldList f{engine::field("dropFoodHolderObject", &baseDropAreaScript::dropFoodHolderObject)};
    return f;
}

const engine::FieldList* baseDropAreaScript::templateFields() const { return &baseFieldList(); }

// ---- meat drops ----

int32_t baseMeatDropAreaScript::tryDoHitDropObject(baseRoleScript* scriptRole,
                                                    EffectCompleteAction effCompleteAction) {
    engine::GameObject* go = takeDropObject(scriptRole);
    if (!go) return 0;
    auto* food = foodOf(go);
    const int32_t foodId = food ? food->getFoodId() : 0;

    engine::Ref<baseMeatDropAreaScript> self(this);
    engine::Ref<baseRoleScript> role(scriptRole);
    engine::Ref<carryFoodObjectScript> foodRef(food);
    // Every piece jumps to the holder's origin and the landing skips the restacking, since meat is
    // counted and destroyed instead of piled up.
    auto seq = dropjump::start(*go, engine::Vector3::zero());
    seq->onComplete([self, role, foodRef, action = std::move(effCompleteAction)] {
        if (auto* s = self.get()) s->landDropObject(role.get(), foodRef.get(), action, false);
    });
    // The filter can pull meat from under other objects, so the rest of the role's stack is
    // repositioned.
    mgrGame::repositionCarryObject(scriptRole->guandianCarryOb.get());
    dropjump::announceMainRoleDrop(*scriptRole, foodId);
    return foodId;
}

bool baseMeatDropAreaScript::filterValidDropObject(engine::GameObject* go) {
    auto* food = foodOf(go);
    return food && food->getFoodId() == mgrGame::FOOD_ID_MEAT && buildingId() != 0;
}

// Runs on landing, so meat in the air is not yet stored. The count rises by one even if the object
// vanished during the jump; only the destroy needs it.
void baseMeatDropAreaScript::bookMeat(carryFoodObjectScript* food) {
    addMeatCount(1);
    if (food) engine::destroy(food->gameObject());
}

void baseMeatDropAreaScript::onAssistantDropObjectEffectComplated(baseRoleScript*, carryFoodObjectScript* food) {
    bookMeat(food);
}

void baseMeatDropAreaScript::onPlayerDropObjectEffectComplated(baseRoleScript*, carryFoodObjectScript* food) {
    bookMeat(food);
}

void baseFoodStoreMeatDropScript::addMeatCount(int32_t delta) { mgrFoodStoreBuilding::addMeatCount(delta); }

// Until the required stage guide is completed no object passes, so the drop returns 0 and the ant
// keeps its meat.
bool baseQueneDeliveryMeatDropScript::filterValidDropObject(engine::GameObject* go) {
    return baseMeatDropAreaScript::filterValidDropObject(go) &&
           mgrGame::isCompletedStageGuideId(REQUIRED_STAGE_GUIDE_ID);
}

void baseQueneDeliveryMeatDropScript::addMeatCount(int32_t delta) { mgrQueneDeliveryBuilding::addMeatCount(delta); }
