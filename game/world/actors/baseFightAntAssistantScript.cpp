/*
 * Drives a fighting ant with two timers: the step loop, which chooses where to walk, and a fight
 * entry, which exists from the first enemy contact and deals the blows. Trigger contacts set
 * bFighting, bDissection or bCarryFood, and the TO_OUT step reads these flags to decide whether to
 * stay, carry meat off, look for other work or go home. Both ways out of the area, gotoBorn and
 * gotoStoreDrop, first clear that outside state through cleanUpOutside. Times are compared in
 * milliseconds against nextIdleCheckStopTime, where 0 means that no wait was set.
 */
#include "game/world/actors/baseFightAntAssistantScript.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "framework/core/Tools.h"
#include "game/state/constants/ASSISTANT_STEP.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrResearch.h"
#include "game/world/actors/baseEnemyScript.h"
#include "game/world/places/EnemyDeadFoodHolderScript.h"
#include "game/world/places/enemyDeadFoodCarryAreaScript.h"
#include "game/world/places/enemyFightAreaScript.h"
#include "game/world/places/progressHorObjectScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Host.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(baseFightAntAssistantScript);

using S = ASSISTANT_STEP;

namespace {
// Role ids already warned about; insert reports whether an id is new, which keeps the log to one
// line per role id until the statics are reset.
std::set<int32_t>& noFightLoggedRoles() {
    static std::set<int32_t> roles;
    return roles;
}
const bool kReset =
    engine::StaticReset::add("baseFightAntAssistantScript", [] { baseFightAntAssistantScript::resetStatics(); });

engine::GameObject* stageRoot() { return baseRoleScript::stageRootObject(); }
}  // namespace

void baseFightAntAssistantScript::resetStatics() { noFightLoggedRoles().clear(); }

void baseFightAntAssistantScript::start() {
    (void)kReset;
    baseAssistantPlayerScript::start();
    if (engine::GameObject* root = stageRoot())
        scriptFightArea = engine::Ref<enemyFightAreaScript>(root->getComponentInChildren<enemyFightAreaScript>());
}

// ---- facing ----

void baseFightAntAssistantScript::update() {
    baseAssistantPlayerScript::update();
    // On the enemies' side the ant faces its last change in x, and an unchanged x counts as right.
    // Going from x 2.0 to 1.9 gives -90 for the body and for the root's roll, while the bar gets
    // the opposite sign, 90.
    const engine::Vector3 pos = framePosition();
    engine::GameObject* root = rootObject.get();
    if (pos.z >= 0) {
        if (!isMoveStoped()) {
            const bool right = pos.x >= preFrameX;
            transform().setLocalEulerAngles({0, right ? 90.0f : -90.0f, 0});
            if (root) root->transform().setLocalEulerAngles({0, 0, right ? 90.0f : -90.0f});
            if (auto* bar = scriptHpProgress.get()) bar->transform().setLocalEulerAngles({90, right ? -90.0f : 90.0f, 0});
        }
    } else if (root && std::fabs(root->transform().localEulerAngles().z) > 1e-4f) {
        // Back below z = 0 the roll is taken off once; the 1e-4 test above avoids writing the
        // angles on later frames.
        root->transform().setLocalEulerAngles({0, 0, 0});
    }
    // Stored on all paths, also while standing, so the next comparison spans a single frame.
    preFrameX = pos.x;
}

// ---- going home or to the store ----

void baseFightAntAssistantScript::cleanUpOutside() {
    hideHpProgress();
    // The holder is told while the handle still exists; after the reset there would be no way to
    // end this ant's hold on the body.
    if (EnemyDeadFoodHolderScript* holder = dissectionEnemyDeadArea.get()) holder->stopDissection(this);
    dissectionEnemyDeadArea.reset();
    bDissection = false;
    bCarryFood = false;
    bFighting = false;
    stopFightTimer();
}

bool baseFightAntAssistantScript::gotoBorn() {
    cleanUpOutside();
    baseAssistantPlayerScript::gotoBorn();
    return true;
}

// Leaving with meat drops the outside flags and the fight timer too, so contact state from the
// trip does not leak into the walk to the store.
bool baseFightAntAssistantScript::gotoStoreDrop() {
    cleanUpOutside();
    return baseAssistantPlayerScript::gotoStoreDrop();
}

void baseFightAntAssistantScript::onDeathTickStart() {
    cleanCarryedFoodObject();
    stopFightTimer();
}

// ---- fight ----

void baseFightAntAssistantScript::startFightTimer() {
    // Ending a running entry first keeps one fight entry per ant; two would double the blows.
    stopFightTimer();
    const auto* level = levelData();
    const float speed = level && roleData ? mgrResearch::adaptResearchedValue(
                                                RESEARCH_FIGHT_SPEED, level->propertyFightSpeed * roleData->propertyRatio)
                                          : 0.0f;
    // Written as a negated test so that a NaN speed is refused as well as 0 and negative values,
    // before the division below.
    if (!(speed > 0)) {
        if (noFightLoggedRoles().insert(initRoleId).second)
            engine::Log::warning("fight ant " + std::to_string(initRoleId) +
                                 (level ? " has a fight speed of 0 or less" : " has no level row") + ": no fight timer");
        return;
    }
    engine::Ref<baseFightAntAssistantScript> self(this);
    TimerDataStruct data;
    data.caller = engine::Ref<const engine::Lifetime>(gameObject());
    // Speed is in blows per second and the interval in whole milliseconds: 1.5 gives 666.
    data.dur = std::trunc(1000 / speed);
    data.timerCall = [self](float dt) {
        if (auto* s = self.get()) s->onFightTimerLoopCheck(dt);
    };
    currFightTimerUid = mgrGame::addTimerLoopCall(data);
}

void baseFightAntAssistantScript::stopFightTimer() {
    if (currFightTimerUid.empty()) return;
    mgrGame::stopTimerLoop(currFightTimerUid);
    // The cleared uid makes a second stop a no-op.
    currFightTimerUid.clear();
}

void baseFightAntAssistantScript::onFightTimerLoopCheck(float) {
    // Handles of destroyed enemies go first, so front() below refers to a live one.
    std::erase_if(attackTargetRoleList, [](const engine::Ref<baseRoleScript>& r) { return !r; });
    if (attackTargetRoleList.empty() || currHp() <= 0) return;
    playAttack();
    baseRoleScript* enemy = attackTargetRoleList.front().get();
    const auto* level = levelData();
    const float speedUp = mgrGame::getGameSpeedUpLeftTime() > 0 ? 1.5f : 1.0f;
    // Missing level or role data gives a blow of 0. With attack 10, ratio 1.2 and the speed-up
    // running, the blow is 10 * 1.2 * 1.5 = 18.
    const float hurt = level && roleData ? level->propertyFightAttack * roleData->propertyRatio * speedUp : 0.0f;
    enemy->addHp(-hurt);
    // The next enemy in the list is hit on the following tick. After the last one, the cleared
    // flag lets the step loop move on; the timer entry keeps running and returns early until it is
    // stopped or replaced.
    if (enemy->currHp() <= 0) {
        attackTargetRoleList.erase(attackTargetRoleList.begin());
        if (attackTargetRoleList.empty()) {
            hideHpProgress();
            bFighting = false;
        }
    }
}

// ---- dissection ----

void baseFightAntAssistantScript::onMsgDissectionCompleted(const std::any& e) {
    const auto* ref = std::any_cast<engine::Ref<EnemyDeadFoodHolderScript>>(&e);
    EnemyDeadFoodHolderScript* holder = dissectionEnemyDeadArea.get();
    // The message reaches all listening roles, so an ant reacts just to the body it is working on.
    if (!ref || !holder || ref->get() != holder) return;
    playIdle();
    // With meat ready, the ant turns from dissecting to collecting and gets 500 ms to settle.
    // Without meat, bDissection stays set while the handle is dropped, which makes the TO_OUT step
    // start its give-up countdown.
    if (holder->canCarryFood()) {
        bDissection = false;
        bCarryFood = true;
        nextIdleCheckStopTime = nowMs() + CONTACT_SETTLE_MS;
    }
    dissectionEnemyDeadArea.reset();
}

// ---- work outside ----

bool baseFightAntAssistantScript::isOutContainWorking() {
    if (currHp() <= 0) return false;
    // The order of the calls is the priority, and the first that starts a walk ends the search. A
    // true result means that the step is already TO_OUT, so callers must not set another step
    // after it.
    return tryStepToCarryArea() || tryStepToDissectionArea() || tryStepToFightArea();
}

// The readiness test is passed as a member pointer, so carrying and dissecting share one search.
bool baseFightAntAssistantScript::tryStepToHolder(bool (EnemyDeadFoodHolderScript::*ready)() const) {
    engine::GameObject* root = stageRoot();
    if (!root) return false;
    for (auto* holder : root->host()->componentsIn<EnemyDeadFoodHolderScript>(*root)) {
        if ((holder->*ready)() && gotoTarget(holder->transform().position())) {
            switchAssistantStatus(S::TO_OUT);
            return true;
        }
    }
    return false;
}

bool baseFightAntAssistantScript::tryStepToCarryArea() { return tryStepToHolder(&EnemyDeadFoodHolderScript::canCarryFood); }

bool baseFightAntAssistantScript::tryStepToDissectionArea() {
    return tryStepToHolder(&EnemyDeadFoodHolderScript::canDissection);
}

bool baseFightAntAssistantScript::tryStepToFightArea() {
    engine::GameObject* root = stageRoot();
    if (!root) return false;
    const auto enemies = root->host()->componentsIn<baseEnemyScript>(*root);
    // An empty list has to leave here: the upper bound below would become -1 and there would be no
    // element to index.
    if (enemies.empty()) return false;
    baseEnemyScript* enemy = enemies[static_cast<size_t>(Tools::random(0, static_cast<int32_t>(enemies.size()) - 1))];
    // One enemy is drawn per call; if the walk to it is refused, no other is tried until the next
    // call.
    if (!gotoTarget(enemy->transform().position())) return false;
    switchAssistantStatus(S::TO_OUT);
    return true;
}

// ---- contacts ----

void baseFightAntAssistantScript::onTriggerEnter(engine::Collider& other) {
    // A busy, loaded or dead ant ignores contacts, so an enemy touched during a fight is not added
    // to the list here. The tests below run in the order pile, body, enemy, and the first match
    // wins.
    if (isCarrying() || bFighting || bDissection || bCarryFood || currHp() <= 0) return;
    if (transform().position().z < 0) return;
    engine::GameObject* obj = other.gameObject();
    if (auto* pile = obj->getComponent<enemyDeadFoodCarryAreaScript>(); pile && pile->canCarryFood()) {
        bCarryFood = true;
        // No meat has to be on the ant yet; the wait gives it time to receive some before the step
        // loop judges the empty hands.
        nextIdleCheckStopTime = nowMs() + CONTACT_SETTLE_MS;
        stopMoveAgent();
        return;
    }
    if (auto* holder = obj->getComponent<EnemyDeadFoodHolderScript>();
        holder && holder->canDissection() && holder->startDissection(this)) {
        // Zero means that no give-up deadline is running. The state is set after startDissection
        // has accepted the ant; on refusal the contact falls through to the enemy test.
        dissectionForceToCarryTime = 0;
        dissectionEnemyDeadArea = engine::Ref<EnemyDeadFoodHolderScript>(holder);
        bDissection = true;
        playDissection();
        stopMoveAgent();
        return;
    }
    if (auto* enemy = obj->getComponent<baseEnemyScript>()) {
        attackTargetRoleList.emplace_back(enemy);
        if (attackTargetRoleList.size() == 1) {
            bFighting = true;
            startFightTimer();
            stopMoveAgent();
        }
    }
}

void baseFightAntAssistantScript::onTriggerExit(engine::Collider& other) {
    engine::GameObject* obj = other.gameObject();
    if (auto* holder = obj->getComponent<EnemyDeadFoodHolderScript>()) {
        // Done without looking at the own handle, which onMsgDissectionCompleted may have reset
        // already.
        holder->stopDissectionIfMe(this);
        if (dissectionEnemyDeadArea.get() == holder) {
            holder->stopDissection(this);
            dissectionEnemyDeadArea.reset();
            bDissection = false;
        }
    }
    // A dead ant still gives up its body above, but its fight state is left alone from here on.
    if (currHp() <= 0) return;
    auto* enemy = obj->getComponent<baseEnemyScript>();
    if (!enemy) return;
    const size_t before = attackTargetRoleList.size();
    std::erase_if(attackTargetRoleList, [enemy](const engine::Ref<baseRoleScript>& r) { return r.get() == enemy; });
    // The size comparison makes sure that this exit removed a listed enemy; the exit of an
    // unlisted one does not end a fight.
    if (attackTargetRoleList.size() != before && attackTargetRoleList.empty()) {
        stopFightTimer();
        bFighting = false;
    }
}

// ---- the step machine ----

bool baseFightAntAssistantScript::settledFromContact() const {
    return nextIdleCheckStopTime >= 1 && isSettled();
}

void baseFightAntAssistantScript::onTimerLoopCheck(float) {
    if (tickDeath(true)) return;
    const int64_t now = nowMs();
    switch (assistantStep) {
        case S::IDLE:
            if (now <= nextIdleCheckStopTime) break;
            if (isCarrying()) {
                gotoStoreDrop();
                switchAssistantStatus(S::TO_DROP_FIGHT);
            } else {
                isOutContainWorking();
            }
            break;
        case S::TO_OUT:
            // Meat can arrive without a pile contact. Such an ant is treated as a collector, so it
            // waits for further pieces instead of leaving with the first.
            if (!bFighting && !bDissection && !bCarryFood && isCarrying()) bCarryFood = true;
            if (bCarryFood) {
                // Waits for the contact to settle and for the flow of meat to dry up. With the
                // last piece at 10000, time 12000 still waits and 12001 passes.
                if (nextIdleCheckStopTime < 1 || now <= nextIdleCheckStopTime || now - lastCarryFoodTime <= CARRY_QUIET_MS)
                    break;
                if (isCarrying()) {
                    gotoStoreDrop();
                    switchAssistantStatus(S::TO_DROP_FIGHT);
                } else {
                    // Nothing was received. The flag must fall before new work is sought, because
                    // onTriggerEnter ignores contacts while it is set.
                    bCarryFood = false;
                    if (!isOutContainWorking()) {
                        gotoBorn();
                        switchAssistantStatus(S::TO_BORN);
                    }
                }
            } else if (bDissection) {
                EnemyDeadFoodHolderScript* holder = dissectionEnemyDeadArea.get();
                // Second half of the give-up: a body lost at 5000 sets the deadline 7000, and a
                // tick at 7100 turns the ant into a collector that settles until 7600. The carry
                // branch then sends it to the store or to other work.
                if (dissectionForceToCarryTime > 0 && now > dissectionForceToCarryTime) {
                    playIdle();
                    bDissection = false;
                    bCarryFood = true;
                    dissectionForceToCarryTime = 0;
                    nextIdleCheckStopTime = now + CONTACT_SETTLE_MS;
                    if (holder) holder->stopDissection(this);
                    dissectionEnemyDeadArea.reset();
                } else if (dissectionForceToCarryTime == 0 && (isCarrying() || !holder || !holder->gameObject())) {
                    // Set once, while the deadline is 0; setting it on later ticks would push it
                    // away forever.
                    dissectionForceToCarryTime = now + DISSECTION_GIVE_UP_MS;
                }
            } else if (bFighting) {
                // The fight timer or a trigger exit clears bFighting; the step loop just waits.
                break;
            } else if (isCarrying()) {
                gotoStoreDrop();
                switchAssistantStatus(S::TO_DROP_FIGHT);
            } else if (settledFromContact()) {
                // The ant has settled without any contact, so whatever it walked to is no longer
                // there for it.
                if (!isOutContainWorking()) {
                    gotoBorn();
                    switchAssistantStatus(S::TO_BORN);
                }
            }
            break;
        case S::TO_DROP_FIGHT:
            // An ant that still holds meat stays at the drop spot until its last piece is taken.
            if (now > nextIdleCheckStopTime && isMoveStoped() && !isCarrying()) {
                gotoBorn();
                switchAssistantStatus(S::TO_BORN);
            }
            break;
        case S::TO_BORN:
        case S::WAITING_FOOD:
            if (now <= nextIdleCheckStopTime || currHp() <= 0) break;
            // An ant on its way home may turn round for new work, in which case the step is
            // already TO_OUT. It becomes idle when there is no work and it has stopped.
            if (!isOutContainWorking() && isMoveStoped()) switchAssistantStatus(S::IDLE);
            break;
        default: break;
    }
}

const engine::FieldList* baseFightAntAssistantScript::templateFields() const {
    static const engine::FieldList f{assistantFieldList(),
                                     {engine::field("rootObject", &baseFightAntAssistantScript::rootObject)}};
    return &f;
}
