/*
 * Fills a patrol strip with enemies and reacts to level, unlock, death and tip events. start
 * registers the handlers and then spawns for the state already reached. Both spawn paths,
 * tryGenEnemys for the level's list and tryGenSpecialEnemy for the returning one, end in
 * genOneEnemyById, which loads the prefab and sets the enemy walking. The per-level flags and
 * bSpecialEnemyExist keep repeated events from spawning twice.
 */
#include "game/world/places/enemyFightAreaScript.h"

#include <cmath>
#include <string>
#include <vector>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/res/mgrDownload.h"
#include "game/state/ManagerBase.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"
#include "game/world/actors/baseEnemyScript.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(enemyFightAreaScript);

namespace {
using D = MavEventDispatcher;

// A marker that is unset or gone reads as 0 here, and as the zero vector in localPos.
float localX(const engine::Ref<engine::GameObject>& marker) {
    const engine::GameObject* o = marker.get();
    return o ? o->transform().localPosition().x : 0;
}

engine::Vector3 localPos(const engine::Ref<engine::GameObject>& marker) {
    const engine::GameObject* o = marker.get();
    return o ? o->transform().localPosition() : engine::Vector3::zero();
}
}  // namespace

void enemyFightAreaScript::start() {
    D::RegisterEvent(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED, this, [this] {
        tryGenEnemys();
        tryGenSpecialEnemy();
    });
    D::RegisterEvent(BASE_MSG::MSG_STRONG_ENEMY_TIP_COMPLETED, this, [this] { onMsgStrongEnemyTipCompleted(); });
    D::RegisterEvent<std::string>(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, this, [this](const std::string& id) {
        // The payload is the unlocked building's id as text, so the number is turned into text to
        // compare.
        if (id == std::to_string(GEN_ENEMY_BUILDING_ID)) tryGenEnemys();
    });
    D::RegisterEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD, this, [this](const std::any& e) { onMsgRoleTypeDead(e); });
    // A room unlocked before this point has already sent its event, so the state is asked for
    // directly.
    if (mgrBuilding::isUnlockedBuildingId(GEN_ENEMY_BUILDING_ID)) tryGenEnemys();
    if (mgrGame::getCurrLevelId() != 0) tryGenSpecialEnemy();
}

float enemyFightAreaScript::leftX() const { return mgrGame::getCurrLevelId() == 0 ? LEVEL0_LEFT_X : localX(leftObject); }
float enemyFightAreaScript::rightX() const {
    return mgrGame::getCurrLevelId() == 0 ? LEVEL0_RIGHT_X : localX(rightObject);
}

void enemyFightAreaScript::tryGenEnemys() {
    if (mgrGame::isKilledAllEnemy()) return;
    const int32_t level = mgrGame::getCurrLevelId();
    // emplace reports false when the level is already in the map, which makes every later call for
    // that level return here. The level is marked before its list is read, so an empty list counts
    // as done too.
    if (!level2NormalGenFlagDict.emplace(level, true).second) return;
    const std::vector<int32_t> ids = mgrGame::getLeftEnemyInfoList();
    const float l = leftX();
    const float r = rightX();
    const size_t n = ids.size();
    for (size_t i = 0; i < n; ++i) {
        // Spreads the enemies evenly from the left bound and moves the two outer ones inwards.
        // With bounds -2 and 2 and four enemies the step is 1: the places -2, -1, 0, 1 become
        // -1.5, -1, 0, 0.5. A single enemy gets only the left inset and starts at -1.5.
        float x = l + (r - l) / static_cast<float>(n) * static_cast<float>(i);
        if (i == 0) x += EDGE_INSET;
        if (n > 1 && i == n - 1) x -= EDGE_INSET;
        genOneEnemyById(ids[i], x);
    }
}

void enemyFightAreaScript::tryGenSpecialEnemy() {
    if (bSpecialEnemyExist || mgrGame::getCurrLevelId() == 0) return;
    // Set when the spawn is scheduled, not when the enemy appears, so further calls during the
    // delay do not start a second timer.
    bSpecialEnemyExist = true;
    engine::Ref<enemyFightAreaScript> self(this);
    specialEnemyTimer = Timer::callLater(
        SPECIAL_ENEMY_DELAY,
        [self] {
            enemyFightAreaScript* s = self.get();
            if (!s) return;
            // The bounds lose their fraction towards zero, -3.7 giving -3, and the enemy starts at
            // a whole-number x.
            const int32_t x = Tools::random(static_cast<int32_t>(localX(s->leftObject)),
                                            static_cast<int32_t>(localX(s->rightObject)));
            s->genOneEnemyById(s->SPECIAL_ENEMY_ID, static_cast<float>(x));
        },
        gameObject());
}

void enemyFightAreaScript::genOneEnemyById(int32_t enemyId, float initX) {
    const std::string key = std::to_string(enemyId);
    const auto* row = db::get_role_db(key);
    if (!row) {
        ManagerLog::missingRow("role_db", key);
        return;
    }
    // The load may finish after this area is gone, so the callback holds a reference and tests it
    // instead of using the raw pointer.
    engine::Ref<enemyFightAreaScript> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(
        row->prefab.value_or(""), [self, enemyId, initX](std::shared_ptr<engine::PrefabAsset> prefab) {
            enemyFightAreaScript* s = self.get();
            if (!s || !prefab) return;
            engine::GameObject* obj = engine::instantiate(prefab->root, s->gameObject());
            if (!obj) return;
            obj->transform().setLocalPosition({initX, 0, 0});
            auto* enemy = obj->getComponent<baseEnemyScript>();
            if (!enemy) {
                engine::Log::error("enemyFightAreaScript: enemy " + std::to_string(enemyId) + " has no baseEnemyScript");
                return;
            }
            enemy->setRoleId(enemyId);
            engine::Vector3 left = localPos(s->leftObject);
            engine::Vector3 right = localPos(s->rightObject);
            // Level 0 replaces only the x of the bounds; y and z still come from the markers.
            if (mgrGame::getCurrLevelId() == 0) {
                left.x = LEVEL0_LEFT_X;
                right.x = LEVEL0_RIGHT_X;
            }
            enemy->setTargetPos(left, right);
            // Walking starts last, once the role id and both bounds are set.
            enemy->startMove();
            // This area listens to the same message, but it does not loop: tryGenEnemys has
            // already marked level 0, and tryGenSpecialEnemy returns on that level.
            if (mgrGame::getCurrLevelId() == 0 && !mgrGame::isCurrStageTipedStrongEnemy())
                D::DispatchEvent(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED);
        });
}

void enemyFightAreaScript::onMsgRoleTypeDead(const std::any& e) {
    const auto* ids = D::payloadAs<std::vector<std::string>>(e);
    if (!ids || ids->size() != 2) {
        engine::Log::warning("enemyFightAreaScript: MSG_ROLE_TYPE_DEAD without {role id, unique id}");
        return;
    }
    if (mgrGame::getCurrLevelId() == 0 || (*ids)[0] != std::to_string(SPECIAL_ENEMY_ID)) return;
    // Must be cleared before the call, because tryGenSpecialEnemy returns while the flag is set.
    bSpecialEnemyExist = false;
    tryGenSpecialEnemy();
}

void enemyFightAreaScript::onMsgStrongEnemyTipCompleted() {
    for (auto* enemy : gameObject()->getComponentsInChildren<baseEnemyScript>(false)) {
        // Enemies without hit points left are skipped, and the return below ends the search at the
        // first living one, so the camera is sent to one target.
        if (enemy->currHp() <= 0) continue;
        mgrGame::addForceCameraMoveToTarget(
            engine::Vector3::zero(), enemy->gameObject(), TIP_CAMERA_STAY, {},
            [] { D::DispatchEvent(BASE_MSG::MSG_STRONG_ENEMY_TIP_FINISH); }, {}, 0, "", 0);
        return;
    }
}

const engine::FieldList* enemyFightAreaScript::templateFields() const {
    static const engine::FieldList f{engine::field("leftObject", &enemyFightAreaScript::leftObject),
                                     engine::field("rightObject", &enemyFightAreaScript::rightObject),
                                     engine::field("GEN_ENEMY_BUILDING_ID", &enemyFightAreaScript::GEN_ENEMY_BUILDING_ID),
                                     engine::field("SPECIAL_ENEMY_ID", &enemyFightAreaScript::SPECIAL_ENEMY_ID)};
    return &f;
}
