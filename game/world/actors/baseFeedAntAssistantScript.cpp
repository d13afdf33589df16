/*
 * Moves a feeding ant through a small step machine on its timer tick: idle, loading at the store,
 * feeding, going home. A hole is claimed before the walk starts, and the claim lives on two sides,
 * as the handle here and as the ant's id on the hole, so both have to change together. The tick
 * loads and unloads nothing itself; it learns of progress from isCarrying, the store's meat count
 * and the hole's waiting state.
 */
#include "game/world/actors/baseFeedAntAssistantScript.h"

#include "game/state/constants/ASSISTANT_STEP.h"
#include "game/state/mgrFoodStoreBuilding.h"
#include "game/state/mgrGame.h"
#include "game/world/places/RoomBuildingScripts.h"
#include "game/world/places/baseCarryAreaScript.h"
#include "game/world/places/eggDropHoleScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Host.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(baseFeedAntAssistantScript);

using S = ASSISTANT_STEP;

namespace {
engine::GameObject* stageRoot() { return baseRoleScript::stageRootObject(); }
}  // namespace

// With a meat count of 1 this returns null, so an idle ant stays put even though its own test for
// meat above 0 has passed.
eggDropHoleScript* baseFeedAntAssistantScript::getOneNeedMeatRoleHole() {
    if (mgrFoodStoreBuilding::getMeatCount() <= 1) return nullptr;
    engine::GameObject* root = stageRoot();
    if (!root) return nullptr;
    for (auto* hole : root->host()->componentsIn<eggDropHoleScript>(*root))
        if (hole->feedClaimUniqueId() == 0 && hole->isAntTiredWaittingMeat()) return hole;
    return nullptr;
}

void baseFeedAntAssistantScript::releaseClaim() {
    if (eggDropHoleScript* hole = targetDropScript.get()) hole->releaseFeedClaim(this);
    targetDropScript.reset();
}

// The old claim goes first, so the ant holds at most one hole at a time.
void baseFeedAntAssistantScript::claim(eggDropHoleScript* hole) {
    releaseClaim();
    targetDropScript = engine::Ref<eggDropHoleScript>(hole);
    hole->claimByFeedAnt(this);
}

bool baseFeedAntAssistantScript::claimedWaits() const {
    eggDropHoleScript* hole = targetDropScript.get();
    return hole && hole->isAntTiredWaittingMeat();
}

bool baseFeedAntAssistantScript::gotoBorn() {
    releaseClaim();
    baseAssistantPlayerScript::gotoBorn();
    return true;
}

// The claim is given back before the base teardown; otherwise the hole would stay reserved for an
// ant that is gone.
void baseFeedAntAssistantScript::onDestroy() {
    releaseClaim();
    baseAssistantPlayerScript::onDestroy();
}

void baseFeedAntAssistantScript::goHome() {
    gotoBorn();
    switchAssistantStatus(S::TO_BORN);
}

// The carry spot is looked up once and kept as a handle. When there is no spot or the move is
// refused, the step stays as it was, so callers can't assume that the trip began.
void baseFeedAntAssistantScript::toCarryMeat() {
    if (!scriptFoodStoreCarry) {
        engine::GameObject* root = stageRoot();
        auto* store = root ? root->getComponentInChildren<baseFoodStoreBuildingScript>() : nullptr;
        auto* spot = store ? store->gameObject()->getComponentInChildren<baseFoodStoreMeatCarryScript>() : nullptr;
        if (!spot) return;
        scriptFoodStoreCarry = engine::Ref<baseFoodStoreMeatCarryScript>(spot);
    }
    if (gotoTarget(scriptFoodStoreCarry->transform().position())) switchAssistantStatus(S::TO_STORE_CARRY_MEAT);
}

void baseFeedAntAssistantScript::onTimerLoopCheck(float) {
    if (tickDeath(false)) return;
    const int32_t meat = mgrFoodStoreBuilding::getMeatCount();
    switch (assistantStep) {
        case S::IDLE: {
            if (meat <= 0) break;
            eggDropHoleScript* hole = getOneNeedMeatRoleHole();
            if (!hole) break;
            claim(hole);
            // Meat left over from an earlier trip is used first. The else branch also covers a
            // loaded ant whose walk to the hole was refused.
            if (isCarrying() && gotoFeedAnt(hole))
                switchAssistantStatus(S::TO_FEED);
            else
                toCarryMeat();
            break;
        }
        case S::TO_STORE_CARRY_MEAT: {
            if (nowMs() <= nextIdleCheckStopTime) break;
            if (!isCarrying() && meat <= 1) {
                goHome();
                break;
            }
            // The hole may have been fed or destroyed while the ant was loading; another one is
            // claimed and the loading goes on.
            if (!claimedWaits()) {
                eggDropHoleScript* other = getOneNeedMeatRoleHole();
                if (!other) {
                    goHome();
                    break;
                }
                claim(other);
            }
            // Leaves with a full load, or with a part load once the store is nearly empty. With
            // room for 3 and 2 on its back, the ant stays while the store has 5 and leaves when it
            // has 1.
            if (isCarrying() && (isMaxCarryed() || meat <= 1) && gotoFeedAnt(targetDropScript.get()))
                switchAssistantStatus(S::TO_FEED);
            break;
        }
        case S::TO_FEED: {
            // A settled ant beside a hole that still waits has nothing to give, and going home
            // frees the claim.
            if (claimedWaits()) {
                if (isSettled()) goHome();
                break;
            }
            eggDropHoleScript* other = getOneNeedMeatRoleHole();
            if (!other) {
                goHome();
                break;
            }
            claim(other);
            if (isCarrying()) {
                // Setting the same step again restarts the 1000 ms wait for the new walk.
                if (gotoFeedAnt(other)) switchAssistantStatus(S::TO_FEED);
            } else {
                toCarryMeat();
            }
            break;
        }
        case S::TO_BORN:
        case S::WAITING_FOOD:
            if (isSettled()) {
                playIdle();
                switchAssistantStatus(S::IDLE);
            }
            break;
        default: break;
    }
}
