/*
 * Trigger events keep a list of the actors inside, and one looping timer works through that list
 * while it has entries. The entry that finds bHiting false starts the timer, and the exit that
 * leaves the list empty stops it. A tick only asks each actor to discard; what the actor carries
 * is its own business.
 */
#include "game/world/places/trashCanScript.h"

#include <algorithm>

#include "game/state/mgrGame.h"
#include "game/world/actors/baseRoleScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/engine/WorldDump.h"

ENGINE_REGISTER_COMPONENT(trashCanScript);

namespace {
const bool kDescribed = [] {
    engine::WorldDump::describe<trashCanScript>([](const trashCanScript& t) {
        return "listed=" + std::to_string(t.hitedPlayerScriptList.size());
    });
    return true;
}();
}  // namespace

const engine::FieldList* trashCanScript::templateFields() const {
    (void)kDescribed;
    static const engine::FieldList f{engine::field("guideObject", &trashCanScript::guideObject)};
    return &f;
}

void trashCanScript::onTriggerEnter(engine::Collider& other) {
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role) return;
    if (!bHiting) startTimer();
    hitedPlayerScriptList.emplace_back(role);
}

void trashCanScript::onTriggerExit(engine::Collider& other) {
    auto* role = other.gameObject()->getComponent<baseRoleScript>();
    if (!role) return;
    auto it = std::find_if(hitedPlayerScriptList.begin(), hitedPlayerScriptList.end(),
                           [role](const engine::Ref<baseRoleScript>& r) { return r.get() == role; });
    // One exit removes one entry, so an actor listed by two colliders stays until both have left.
    // Entries of actors that are gone match no role and are swept next, or they would keep the
    // timer running.
    if (it != hitedPlayerScriptList.end()) hitedPlayerScriptList.erase(it);
    std::erase_if(hitedPlayerScriptList, [](const engine::Ref<baseRoleScript>& r) { return !r; });
    if (hitedPlayerScriptList.empty()) stopTimer();
}

void trashCanScript::startTimer() {
    bHiting = true;
    engine::Ref<trashCanScript> self(this);
    currTimerUid = mgrGame::addTimerLoopCallByParam(
        gameObject(),
        [self](float dt) {
            if (auto* s = self.get()) s->doHitedHandle(dt);
        },
        {}, static_cast<int64_t>(getHitHandleFrameCount() * 0.016 * 1000), 0, true);
}

void trashCanScript::stopTimer() {
    bHiting = false;
    if (!currTimerUid.empty()) mgrGame::stopTimerLoop(currTimerUid);
    currTimerUid.clear();
}

void trashCanScript::doHitedHandle(float dt) {
    (void)dt;
    // Walks a copy, so an enter or exit event raised by a discard cannot invalidate the loop.
    const auto list = hitedPlayerScriptList;
    for (const auto& ref : list)
        if (baseRoleScript* role = ref.get()) role->tryDiscardCarryObject(gameObject(), mgrGame::FOOD_ID_BLOCK);
}
