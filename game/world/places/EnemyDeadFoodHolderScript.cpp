/*
 * Turns a dead enemy's body into a pile of meat and removes the holder once the pile is used up. A
 * role claims the slot with startDissection(); update() then cuts a little each frame through
 * advanceDissection(), which on reaching the target frees the slot and has genDeadFood() build the
 * pile. From then on update() only watches for an empty pile. A set markCleanSelfTime is the last
 * stage, in which update() does nothing but wait for the deadline.
 */
#include "game/world/places/EnemyDeadFoodHolderScript.h"

#include <algorithm>
#include <cmath>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrResearch.h"
#include "game/world/actors/baseRoleScript.h"
#include "game/world/places/ProgressObjectScript.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

ENGINE_REGISTER_COMPONENT(EnemyDeadFoodHolderScript);

bool EnemyDeadFoodHolderScript::startDissection(baseRoleScript* role) {
    // A taken slot is refused even to the role that already holds it, so a true result means the
    // claim is new.
    if (scriptDissectionRole) return false;
    scriptDissectionRole = engine::Ref<baseRoleScript>(role);
    return true;
}

bool EnemyDeadFoodHolderScript::stopDissection(const baseRoleScript* role) {
    // Only the present holder can free the slot; a call from another role changes nothing and
    // returns false.
    if (!scriptDissectionRole || scriptDissectionRole.get() != role) return false;
    scriptDissectionRole.reset();
    return true;
}

bool EnemyDeadFoodHolderScript::isValidCarryFood() const {
    const engine::GameObject* pile = carryHolder.get();
    return pile && pile->childCount() > 0 && markCleanSelfTime == 0;
}

void EnemyDeadFoodHolderScript::start() {
    if (auto* ring = dissectionProgress.get()) ring->setProgress(0);
}

void EnemyDeadFoodHolderScript::update() {
    if (markCleanSelfTime != 0) {
        if (Tools::monotonicMillisecond() > markCleanSelfTime) {
            carryHolder.reset();
            engine::destroy(gameObject());
        }
        return;
    }
    ProgressObjectScript* ring = dissectionProgress.get();
    // The frame that finishes the body returns here, so the new pile is first checked for
    // emptiness one frame later.
    if ((!ring || ring->Progress() < 1) && advanceDissection()) return;
    if (bFoodGenCompleted && markCleanSelfTime == 0) {
        engine::GameObject* pile = carryHolder.get();
        if (!pile || pile->childCount() == 0) markCleanSelfTime = Tools::monotonicMillisecond() + CLEAN_SELF_DELAY_MS;
    }
}

bool EnemyDeadFoodHolderScript::advanceDissection() {
    baseRoleScript* dead = scriptDeadRole.get();
    baseRoleScript* cutter = scriptDissectionRole.get();
    if (!dead || !cutter) return false;
    const float target = dead->roleData ? dead->roleData->dissectionPercent : 0;
    if (dissectionPercent >= target) return false;
    cutter->playDissection();
    const auto* level = mgrMainRole::getCurrRoleTypeLevelData(cutter->roleType, cutter->initRoleId);
    const float digAttack = level ? level->propertyDigAttack : 0;
    const float ratio = cutter->roleData ? cutter->roleData->propertyRatio : 0;
    // With digAttack 20, ratio 1.5 and a frame of 0.02 s, 0.6 is added; against a target of 60 the
    // ring moves by 0.01. Without level or role data the rate is 0 and the share stands still.
    dissectionPercent = std::clamp(dissectionPercent + digAttack * ratio * engine::Time::deltaTime(), 0.0f, target);
    if (auto* ring = dissectionProgress.get()) ring->setProgress(dissectionPercent / std::max(0.001f, target));
    if (dissectionPercent < target) return false;
    stopDissection(cutter);
    // The pile is made before the body is destroyed because the dead role's id decides how many
    // pieces there are.
    genDeadFood(dead->initRoleId);
    engine::destroy(dead->gameObject());
    scriptDeadRole.reset();
    if (auto* ring = dissectionProgress.get()) ring->gameObject()->setActive(false);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_DISSECTION_COMPLTED, engine::Ref<EnemyDeadFoodHolderScript>(this));
    return true;
}

void EnemyDeadFoodHolderScript::genDeadFood(int32_t roleId) {
    const auto* row = db::get_role_db(std::to_string(roleId));
    const int32_t d = row && row->deadFoodCount > 0 ? row->deadFoodCount : DEFAULT_DEAD_FOOD_COUNT;
    // The researched value is rounded down to whole pieces: 12.8 gives 12.
    const auto count = static_cast<int32_t>(std::floor(mgrResearch::adaptResearchedValue(1, static_cast<float>(d))));
    engine::GameObject* pile = carryHolder.get();
    for (int32_t k = 1; pile && k <= count; ++k) {
        engine::GameObject* meat = mgrGame::genCarryFoodObject(mgrGame::FOOD_ID_MEAT, pile);
        if (!meat) break;
        auto& t = meat->transform();
        // Pieces are stacked along local z, the first at 0.2, the second at 0.4, the third at 0.6.
        t.setLocalPosition({0, 0, static_cast<float>(k) * PILE_STEP_Z});
        t.setLocalScale({1, 1, 1});
        t.setLocalRotation(engine::Quaternion::identity());
        if (auto* food = meat->getComponent<carryFoodObjectScript>()) food->bIdle = true;
    }
    // Set even when no piece could be made; update() then finds the pile empty and schedules the
    // removal.
    bFoodGenCompleted = true;
}

const engine::FieldList* EnemyDeadFoodHolderScript::templateFields() const {
    static const engine::FieldList f{engine::field("carryHolder", &EnemyDeadFoodHolderScript::carryHolder),
                                     engine::field("dissectionProgress", &EnemyDeadFoodHolderScript::dissectionProgress)};
    return &f;
}
