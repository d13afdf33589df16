/*
 * Runs the dig ant's round of finding an area, digging, dropping and returning as a step machine
 * driven by onTimerLoopCheck. Two flags split steps into phases: bDiging marks the wait inside an
 * area, bDroping the walk to the can. The tick starts a dig, but its end comes from outside
 * through completeCurrentAreaDig, which picks the next step. Dropping also feeds back into the
 * machine, since an empty hunger reserve takes the hit points that tickDeath checks.
 */
#include "game/world/actors/baseDigAntAssistantScript.h"

#include <algorithm>

#include "game/state/constants/ASSISTANT_STEP.h"
#include "game/state/mgrGame.h"
#include "game/world/places/carryUnlockAreaScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(baseDigAntAssistantScript);

using S = ASSISTANT_STEP;

std::vector<engine::Ref<carryUnlockAreaScript>>* baseDigAntAssistantScript::getUnlockArr() {
    if (_carryUnlcokScriptArr.empty()) {
        engine::GameObject* root = stageRootObject();
        if (!root) return nullptr;
        for (auto* area : root->getComponentsInChildren<carryUnlockAreaScript>(false))
            _carryUnlcokScriptArr.emplace_back(area);
    }
    return _carryUnlcokScriptArr.empty() ? nullptr : &_carryUnlcokScriptArr;
}

bool baseDigAntAssistantScript::tryFindNewCarryArea() {
    auto* list = getUnlockArr();
    if (!list) return false;
    // Walks over a copy, so a change to the cached list while a move is being started cannot break
    // the loop.
    const auto areas = *list;
    for (const auto& ref : areas) {
        carryUnlockAreaScript* area = ref.get();
        if (!area || !area->isUnlockedBuildingCarry()) continue;
        currTargetScriptUnlcokArea = ref;
        // An area to which no walk can start is passed over and the next one is tried; the step
        // changes only once a walk has begun.
        if (gotoDigCarry(area)) {
            switchAssistantStatus(S::TO_DIG_CARRY);
            return true;
        }
    }
    return false;
}

bool baseDigAntAssistantScript::targetUsable() const {
    carryUnlockAreaScript* area = currTargetScriptUnlcokArea.get();
    return area && area->isUnlockedBuildingCarry();
}

void baseDigAntAssistantScript::goHome() {
    gotoBorn();
    switchAssistantStatus(S::TO_BORN);
}

void baseDigAntAssistantScript::onTimerLoopCheck(float) {
    if (tickDeath(true)) return;
    switch (assistantStep) {
        case S::IDLE:
            // An ant that died with a load still has to deliver it after being fed, before it
            // looks for a new area.
            if (isCarrying())
                switchAssistantStatus(S::TO_DIG_DROP);
            else
                tryFindNewCarryArea();
            break;
        case S::TO_DIG_CARRY:
            if (bDiging || !isSettled()) break;
            if (targetUsable()) {
                // Set before the area is told, so if the area ends the dig within that call, the
                // flag cleared by completeCurrentAreaDig stays cleared.
                bDiging = true;
                currTargetScriptUnlcokArea->addWaitDigAssistant(this);
            } else if (!tryFindNewCarryArea()) {
                goHome();
            }
            break;
        case S::TO_DIG_DROP:
            // The first tick starts the walk; later ticks send the ant again only if it has
            // settled and still carries something. An empty load is the sign that the drop is
            // done.
            if (!bDroping) {
                gotoDigDrop();
                bDroping = true;
            } else if (isCarrying()) {
                if (isSettled()) gotoDigDrop();
            } else {
                bDroping = false;
                if (targetUsable()) {
                    if (gotoDigCarry(currTargetScriptUnlcokArea.get())) switchAssistantStatus(S::TO_DIG_CARRY);
                } else {
                    currTargetScriptUnlcokArea.reset();
                    if (!tryFindNewCarryArea()) goHome();
                }
            }
            break;
        case S::TO_BORN:
        case S::WAITING_FOOD:
            // This also serves a living ant that went home for lack of work: once settled it turns
            // idle and searches again.
            if (isSettled() && currHp() > 0) switchAssistantStatus(S::IDLE);
            break;
        default: break;
    }
}

void baseDigAntAssistantScript::fullHp() {
    progressDigHungry = FULL_HUNGRY;
    baseAssistantPlayerScript::fullHp();
}

bool baseDigAntAssistantScript::tryDiscardCarryObject(engine::GameObject* dropHolder, int32_t discardFoodId) {
    const bool done = baseAssistantPlayerScript::tryDiscardCarryObject(dropHolder, discardFoodId);
    if (done) handleDiscardObject();
    return done;
}

void baseDigAntAssistantScript::handleDiscardObject() {
    // With 10 left, one more drop gives 0 and the hit follows in the same call; the clamp keeps
    // the reserve from going below 0.
    progressDigHungry = std::clamp(progressDigHungry - HUNGRY_PER_DROP, 0, FULL_HUNGRY);
    if (progressDigHungry == 0) addHp(-10000);
}

void baseDigAntAssistantScript::completeCurrentAreaDig(bool bDisableCleanTargetArea) {
    bDiging = false;
    // Passing true keeps the target, so after the drop the ant can return to the same area if it
    // is still usable.
    if (!bDisableCleanTargetArea) currTargetScriptUnlcokArea.reset();
    if (isCarrying()) {
        switchAssistantStatus(S::TO_DIG_DROP);
    } else if (!tryFindNewCarryArea()) {
        goHome();
    }
}

void baseDigAntAssistantScript::onDigAreaUnlocked() {
    // Ants in other steps are left alone; one on its way to the can finds out about the area after
    // its drop.
    if (assistantStep == S::TO_DIG_CARRY) completeCurrentAreaDig(true);
}
