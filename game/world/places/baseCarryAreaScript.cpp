/*
 * Hands objects from a building's pick-up spot onto the stacks of the ants standing in it. Enter
 * contacts register a role and start one timer; exit contacts remove it and stop the timer once
 * nobody is left. Each tick runs doHitedHandle(), which calls handOver() for the main ant first
 * and then for the helpers. Subclasses supply the object through getValidCarryObject() and settle
 * their stock in the success and refusal hooks. An empty currTimerUid means that no poll is
 * running, so it must be cleared whenever the timer stops.
 */
#include "game/world/places/baseCarryAreaScript.h"

#include <algorithm>

#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/ui/hud/CustomNumberScript.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/engine/WorldDump.h"
#include "platform/tween/Tweens.h"

ENGINE_REGISTER_COMPONENT(baseCarryAreaScript);
ENGINE_REGISTER_COMPONENT(baseFoodStoreMeatCarryScript);
ENGINE_REGISTER_COMPONENT(queneDeliveryCarryAreaScript);

namespace {
constexpr int32_t kToStoreCarryMeat = 10;

// Initialising this constant registers the dump text for carry areas, for example "hiting=yes
// main=in helpers=2". The helper number is the list size, so destroyed ants count until the next
// purge.
const bool kDescribed = [] {
    engine::WorldDump::describe<baseCarryAreaScript>([](const baseCarryAreaScript& a) {
        return std::string("hiting=") + (a.bHiting ? "yes" : "no") + " main=" + (a.hitedPlayerScript ? "in" : "out") +
               " helpers=" + std::to_string(a.hitedAssistantScriptList.size());
    });
    return true;
}();
}  // namespace

void baseCarryAreaScript::start() {
    (void)kDescribed;
    findBuilding();
    updateShowCount(true);
}

// The search is repeated on later calls until a building is found, then the ref is kept.
void baseCarryAreaScript::findBuilding() {
    if (!buildingScript)
        buildingScript = engine::Ref<baseBuildingScript>(gameObject()->getComponentInParent<baseBuildingScript>(true));
}

int32_t baseCarryAreaScript::buildingId() {
    findBuilding();
    return buildingScript ? buildingScript->getBuildingId() : 0;
}

// ---- registration ----

void baseCarryAreaScript::innerCollisEnter(engine::Collider& other) {
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role) return;
    if (auto* player = dynamic_cast<playerScript*>(role)) {
        onMainRoleCarryAreaTriggerEnter(player);
    } else {
        if (!enableAssistantCarry()) return;
        auto* ant = dynamic_cast<baseAssistantPlayerScript*>(role);
        if (!ant || !acceptsAssistantOnEnter(ant)) return;
        hitedAssistantScriptList.emplace_back(ant);
    }
    // Later arrivals join the running poll instead of starting a second one. The interval is 5 *
    // 0.016 * 1000 = 80 ms with the default frame count.
    if (currTimerUid.empty()) {
        bHiting = true;
        engine::Ref<baseCarryAreaScript> self(this);
        currTimerUid = mgrGame::addTimerLoopCallByParam(
            gameObject(),
            [self](float) {
                if (auto* s = self.get()) s->doHitedHandle();
            },
            {}, static_cast<int64_t>(getHitHandleFrameCount() * 0.016 * 1000), 0, true);
    }
}

void baseCarryAreaScript::onMainRoleCarryAreaTriggerEnter(playerScript* role) {
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ENTER_BUILDING_CARRY_AREA, engine::Ref<baseCarryAreaScript>(this));
    if (!hitedPlayerScript) hitedPlayerScript = engine::Ref<playerScript>(role);
}

void baseCarryAreaScript::onMainRoleCarryAreaTriggerExit(playerScript* role) {
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_EXIT_BUILDING_CARRY_AREA, engine::Ref<baseCarryAreaScript>(this));
    if (hitedPlayerScript.get() == role) hitedPlayerScript.reset();
}

void baseCarryAreaScript::innerCollisExit(engine::Collider& other) {
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role) return;
    if (auto* player = dynamic_cast<playerScript*>(role)) {
        // Read before the exit handler, which clears the ref. A main ant that was not the
        // registered one leaves the poll untouched.
        const bool wasRegistered = hitedPlayerScript.get() == player;
        onMainRoleCarryAreaTriggerExit(player);
        if (!wasRegistered) return;
    } else {
        if (!enableAssistantCarry()) return;
        auto it = std::find_if(hitedAssistantScriptList.begin(), hitedAssistantScriptList.end(),
                               [role](const engine::Ref<baseAssistantPlayerScript>& r) { return r.get() == role; });
        if (it == hitedAssistantScriptList.end()) return;
        hitedAssistantScriptList.erase(it);
    }
    // Destroyed ants may never send an exit, so their refs are dropped here; otherwise they would
    // keep the timer running.
    std::erase_if(hitedAssistantScriptList, [](const engine::Ref<baseAssistantPlayerScript>& r) { return !r; });
    if (!hitedPlayerScript && hitedAssistantScriptList.empty()) stopPoll();
}

// The step is tested on entry only; an ant already registered stays so when its step changes.
bool baseCarryAreaScript::acceptsAssistantOnEnter(baseAssistantPlayerScript* ant) {
    return ant->assistantStep == kToStoreCarryMeat;
}

bool baseCarryAreaScript::isHitedAssistant(baseAssistantPlayerScript* role) {
    return std::any_of(hitedAssistantScriptList.begin(), hitedAssistantScriptList.end(),
                       [role](const engine::Ref<baseAssistantPlayerScript>& r) { return r.get() == role; });
}

// Clearing the uid lets the next enter contact start a new timer, and bHiting makes a late tick
// return at once.
void baseCarryAreaScript::stopPoll() {
    bHiting = false;
    if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
    currTimerUid.clear();
}

void baseCarryAreaScript::resetHitedInfo() {
    hitedPlayerScript.reset();
    hitedAssistantScriptList.clear();
    stopPoll();
}

// ---- the poll ----

baseCarryAreaScript::HandOver baseCarryAreaScript::handOver(baseRoleScript* role) {
    // None means the spot has nothing to give, which callers take as a reason to stop. Refused
    // means that an object existed but this role did not take it, so another role may still be
    // tried. Stock changes only through the success hook, after the object is found in the role's
    // stack.
    engine::GameObject* obj = getValidCarryObject(role);
    if (!obj) return HandOver::None;
    role->tryDoHitCarryObject(obj);
    // Done when the object joined the stack (the returned food id is not the judge).
    const bool joined = std::any_of(role->carryedGameObjestList.begin(), role->carryedGameObjestList.end(),
                                    [obj](const engine::Ref<engine::GameObject>& r) { return r.get() == obj; });
    if (!joined) {
        onCarryObjectRefused(obj);
        return HandOver::Refused;
    }
    onCarryOneObjectSuccess();
    return HandOver::Joined;
}

void baseCarryAreaScript::doHitedHandle() {
    std::erase_if(hitedAssistantScriptList, [](const engine::Ref<baseAssistantPlayerScript>& r) { return !r; });
    if (!bHiting || buildingId() == 0 || (!hitedPlayerScript && hitedAssistantScriptList.empty())) return;
    if (playerScript* player = hitedPlayerScript.get(); player && !JoyStick::activeDir) {
        if (player->isMaxCarryed()) return;  // a full main ant standing here blocks the helpers
        const HandOver r = handOver(player);
        // Nothing for the main ant means nothing for the helpers either. After a success they wait
        // for the next tick, while after a refusal they get their turn in this one.
        if (r == HandOver::None) return;
        if (r == HandOver::Joined) {
            updateShowCount(false);
            return;
        }
    }
    const auto ants = hitedAssistantScriptList;  // a hand-over may change the list
    for (const auto& ref : ants) {
        baseAssistantPlayerScript* ant = ref.get();
        if (!ant || ant->isMaxCarryed()) continue;
        // A refusal moves on to the next ant, but an empty spot ends the loop. With one meat left
        // and two free ants, the first takes it and the second gets None.
        if (handOver(ant) == HandOver::None) break;
    }
    updateShowCount(false);
}

void baseCarryAreaScript::updateShowCount(bool bAdaptRot) {
    if (!carryAreaCountNumberScript) {
        engine::GameObject* first = gameObject()->childCount() > 0 ? gameObject()->child(0) : nullptr;
        if (first) carryAreaCountNumberScript = engine::Ref<CustomNumberScript>(first->getComponent<CustomNumberScript>());
    }
    CustomNumberScript* label = carryAreaCountNumberScript.get();
    if (!label) return;
    if (bAdaptRot) label->transform().setRotation(mgrGame::mainCameraLookRot);
    findBuilding();
    const int32_t stack = buildingScript ? buildingScript->getCarryStackCount() : 0;
    // Three owned objects and a stack size of 8 give "3_8".
    label->setNumberValue(Format::format("{0}_{1}", getOwnedCarryObjectCount(), stack));
    label->gameObject()->setActive(true);
}

// ---- food store meat ----

const engine::FieldList* baseFoodStoreMeatCarryScript::templateFields() const {
    static const engine::FieldList f{engine::field("carryHolder", &baseFoodStoreMeatCarryScript::carryHolder)};
    return &f;
}

// Makes a new object on each call, so it must not be used as a mere test: the caller has to end in
// the success hook, which books one meat off, or in the refusal hook, which destroys the object.
engine::GameObject* baseFoodStoreMeatCarryScript::getValidCarryObject(baseRoleScript* roleScript) {
    (void)roleScript;
    if (mgrFoodStoreBuilding::getMeatCount() <= 0) return nullptr;
    return mgrGame::genCarryFoodObject(mgrGame::FOOD_ID_MEAT, carryHolder.get());
}

void baseFoodStoreMeatCarryScript::onCarryOneObjectSuccess() { mgrFoodStoreBuilding::addMeatCount(-1); }

void baseFoodStoreMeatCarryScript::onCarryObjectRefused(engine::GameObject* obj) { engine::destroy(obj); }

// ---- queen's eggs ----

engine::GameObject* queneDeliveryCarryAreaScript::holder() {
    // The holder is searched below the building, not below this spot, and the search is repeated
    // until it is found.
    if (!carryHolder) {
        findBuilding();
        if (baseBuildingScript* b = buildingScript.get())
            carryHolder = engine::Ref<engine::GameObject>(b->gameObject()->findInDescendants(HOLDER_NAME));
    }
    return carryHolder.get();
}

// An egg that is still moving in a tween is not ready, even if its idle flag is set.
bool queneDeliveryCarryAreaScript::isIdleEgg(engine::GameObject* egg) {
    auto* food = egg ? egg->getComponent<carryFoodObjectScript>() : nullptr;
    return food && food->bIdle && !tween::isTweening(&egg->transform());
}

engine::GameObject* queneDeliveryCarryAreaScript::getValidCarryObject(baseRoleScript* roleScript) {
    (void)roleScript;
    engine::GameObject* h = holder();
    if (!h) return nullptr;
    // Walks from the last child back. If the last of three eggs is still jumping, index 1 is
    // handed out.
    for (int i = h->childCount() - 1; i >= 0; --i) {
        engine::GameObject* egg = h->child(i);
        if (!isIdleEgg(egg)) continue;
        tween::Tweens::inst().kill(&egg->transform());
        return egg;
    }
    return nullptr;
}

// Uses the same test as the hand-over, so the label counts only eggs that can be taken now: three
// eggs with one in flight give 2.
int32_t queneDeliveryCarryAreaScript::getOwnedCarryObjectCount() {
    engine::GameObject* h = holder();
    if (!h) return 0;
    int32_t n = 0;
    for (int i = 0; i < h->childCount(); ++i) n += isIdleEgg(h->child(i)) ? 1 : 0;
    return n;
}
