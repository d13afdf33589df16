/*
 * Plans meat trips between store and queen as a small state machine: a periodic search resolves
 * the two spots, and each AI tick picks the next move from the current step, the load and the
 * store's stock. The loading and feeding steps are entered here only when their spot is known and
 * the move is accepted, so a failed attempt leaves the step unchanged and a later tick tries
 * again. Nothing here changes the carried stack; the checks only react to it.
 */
#include "game/world/actors/baseSnailAssistantScript.h"

#include "game/state/constants/ASSISTANT_STEP.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/world/places/RoomBuildingScripts.h"
#include "game/world/places/baseCarryAreaScript.h"
#include "game/world/places/baseDropAreaScript.h"
#include "game/world/places/snailAreaObjectScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(baseSnailAssistantScript);

using S = ASSISTANT_STEP;

void baseSnailAssistantScript::start() {
    baseAssistantPlayerScript::start();
    engine::Ref<baseSnailAssistantScript> self(this);
    findFoodStoreTimer = Timer::callLoop(
        FIND_SPOTS_INTERVAL,
        [self] {
            if (auto* s = self.get()) s->findSpots();
        },
        gameObject());
}

// The store is searched under the stage root, but the drop spot only under the snail's own parent.
// A spot already held is skipped, so a tick that finds just one leaves the other for the next.
void baseSnailAssistantScript::findSpots() {
    if (!scriptFoodStoreCarry) {
        engine::GameObject* root = stageRootObject();
        auto* store = root ? root->getComponentInChildren<baseFoodStoreBuildingScript>() : nullptr;
        if (auto* spot = store ? store->gameObject()->getComponentInChildren<baseFoodStoreMeatCarryScript>() : nullptr)
            scriptFoodStoreCarry = engine::Ref<baseFoodStoreMeatCarryScript>(spot);
    }
    if (!scriptQueneDrop) {
        engine::GameObject* parent = gameObject()->parent();
        if (auto* drop = parent ? parent->getComponentInChildren<baseQueneDeliveryMeatDropScript>() : nullptr)
            scriptQueneDrop = engine::Ref<baseQueneDeliveryMeatDropScript>(drop);
    }
    if (scriptFoodStoreCarry && scriptQueneDrop && findFoodStoreTimer) {
        findFoodStoreTimer->stop();
        findFoodStoreTimer.reset();
    }
}

// Returns false when the parent has no snail spot or the move is refused. The tick below ignores
// the result and switches to TO_BORN anyway, where a snail standing still falls back to IDLE.
bool baseSnailAssistantScript::gotoBorn() {
    engine::GameObject* parent = gameObject()->parent();
    auto* spot = parent ? parent->getComponentInChildren<snailAreaObjectScript>() : nullptr;
    return spot && startMoveToTarget(spot->transform().position());
}

void baseSnailAssistantScript::toCarryMeat() {
    if (scriptFoodStoreCarry && gotoTarget(scriptFoodStoreCarry->transform().position()))
        switchAssistantStatus(S::TO_STORE_CARRY_MEAT);
}

void baseSnailAssistantScript::toFeedQuene() {
    if (scriptQueneDrop && gotoTarget(scriptQueneDrop->transform().position())) switchAssistantStatus(S::TO_FEED);
}

void baseSnailAssistantScript::onTimerLoopCheck(float) {
    const bool enoughMeat = mgrFoodStoreBuilding::getMeatCount() >= MIN_STORE_MEAT;
    // Holds back every step but IDLE until the clock has passed this time.
    const bool waiting = nowMs() <= nextIdleCheckStopTime;
    switch (assistantStep) {
        case S::IDLE:
            if (!enoughMeat) break;
            if (isCarrying())
                toFeedQuene();
            else
                toCarryMeat();
            break;
        case S::TO_STORE_CARRY_MEAT:
            if (waiting) break;
            // With 1 meat in store an empty snail goes home, while one already loaded leaves to
            // feed; with 5 in store a partly loaded snail stays until its stack is full.
            if (!isCarrying() && !enoughMeat) {
                gotoBorn();
                switchAssistantStatus(S::TO_BORN);
            } else if (isCarrying() && (isMaxCarryed() || !enoughMeat)) {
                toFeedQuene();
            }
            break;
        case S::TO_FEED:
            if (waiting) break;
            if (isMoveStoped()) {
                gotoBorn();
                switchAssistantStatus(S::TO_BORN);
            } else if (!isCarrying()) {
                toCarryMeat();
            }
            break;
        case S::TO_BORN:
            if (waiting) break;
            if (isMoveStoped()) {
                playIdle();
                switchAssistantStatus(S::IDLE);
            } else if (enoughMeat) {
                // Enough stock turns the snail round before it gets home.
                toCarryMeat();
            }
            break;
        default: break;
    }
}
