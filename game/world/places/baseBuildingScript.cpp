/*
 * Gives a map building its id and building_db row, answers shared messages through overridable
 * handlers, and spawns helper ants for hatched egg slots. start() registers the listeners, then
 * setBuildingId() loads the row and runs onBuildingIdInited() before the load notice goes out, so
 * receivers find the row already looked up. adaptAntHolder() walks the egg holes and passes the
 * hatched ones to loadOneAssistant(), which loads the ant prefab and finishes in a callback.
 * loadedEggIndexAssDict links these calls: it remembers which slots have already been handled.
 */
#include "game/world/places/baseBuildingScript.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/helpers/ObjExtentions.h"
#include "framework/res/mgrDownload.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrIncubateBuilding.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/places/baseCarryAreaScript.h"
#include "game/world/places/eggDropHoleScript.h"
#include "game/world/places/stageBase.h"
#include "game/world/places/tipFoodIconScript.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(baseBuildingScript);
ENGINE_REGISTER_COMPONENT(baseBuildingServiceCustomerScript);

void baseBuildingScript::awake() {
    tipObject = engine::Ref<engine::GameObject>(ObjExtentions::FindChild(gameObject(), TIP_OBJECT_NAME));
}

// The handlers capture a raw this. The component is therefore also passed as the listener, whose
// isListenerValid() reports alive().
void baseBuildingScript::start() {
    using D = MavEventDispatcher;
    D::RegisterEvent(BASE_MSG::BUILDING_LOAD_SUCCESS, this, [this](const std::any& e) { onMsgBuildingLoadSuccess(e); });
    D::RegisterEvent(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, this, [this](const std::any& e) { onMsgUnlockNewBuiding(e); });
    D::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this](const std::any& e) { onMsgItemChange(e); });
    D::RegisterEvent(BASE_MSG::MSG_BUILDING_INDEX_INCUBATE_COMPLETED, this,
                     [this](const std::any& e) { onMsgBuildingIndexIncubateCompleted(e); });

    const engine::Quaternion look = mgrGame::mainCameraLookRot;
    if (auto* tip = tipObject.get()) tip->transform().setRotation(look);
    for (const char* name : {"spriteIconBg1", "spriteIconBg2"})
        if (auto* bg = gameObject()->childByName(name)) bg->transform().setRotation(look);

    // An id of 0 means the template names no building: no row is looked up here and no load notice
    // is sent.
    if (initBuildingId != 0) {
        setBuildingId(initBuildingId);
        D::DispatchEvent(BASE_MSG::BUILDING_LOAD_SUCCESS, engine::Ref<baseBuildingScript>(this));
    }
}

void baseBuildingScript::onDestroy() {
    // These objects go back to the pool under their shared key instead of being destroyed; refs
    // whose object is already gone are skipped.
    for (auto& q : qianObjectList)
        if (q) Pool::Inst().putByKey(QIAN_POOL_KEY, q);
    qianObjectList.clear();
    hideNeedFoodTip();
}

void baseBuildingScript::hideNeedFoodTip() {
    engine::GameObject* tip = tipObject.get();
    if (!tip) return;
    if (auto* food = tip->getComponentInChildren<tipFoodIconScript>(true)) food->hideTip();
}

int32_t baseBuildingScript::getCarryStackCount() { return mgrGame::getStackCount(); }
int32_t baseBuildingScript::getDropStackCount() { return mgrGame::getStackCount(); }

// Keeps both id fields equal. The hook runs after the lookup so that an override can read
// buildingData, and it is skipped for id 0.
void baseBuildingScript::setBuildingId(int32_t value) {
    _buildingId = initBuildingId = value;
    buildingData = db::get_building_db(std::to_string(value));
    if (value != 0) onBuildingIdInited();
}

void baseBuildingScript::updateShowCount() {
    for (auto* area : gameObject()->getComponentsInChildren<baseCarryAreaScript>(false)) area->updateShowCount(false);
}

void baseBuildingScript::adaptAntHolder(int32_t checkEggIndex) {
    if (!mgrBuilding::isUnlockedBuildingId(_buildingId)) return;
    const std::string id = std::to_string(_buildingId);
    for (auto* hole : gameObject()->getComponentsInChildren<eggDropHoleScript>(false)) {
        // With checkEggIndex 2 only holes of index 2 pass; with -1 every hole does. A hole that
        // passes gets its UI refreshed even if its ant has not hatched.
        if (checkEggIndex >= 0 && hole->eggIndex != checkEggIndex) continue;
        if (mgrIncubateBuilding::isUnlockedAntIndex(id, hole->eggIndex)) loadOneAssistant(hole);
        hole->adaptHoleUi();
    }
}

void baseBuildingScript::loadOneAssistant(eggDropHoleScript* scriptDrop) {
    if (!scriptDrop) return;
    const int32_t eggIndex = scriptDrop->eggIndex;
    const std::string key = std::to_string(eggIndex);
    // The slot is marked before the load starts, so a second adaptAntHolder() call while the
    // prefab is still loading cannot spawn the same ant twice.
    if (loadedEggIndexAssDict.count(key)) return;
    loadedEggIndexAssDict[key] = true;
    if (!buildingData) return;
    const int32_t roleId = scriptDrop->bSuper ? buildingData->incubateSuperAntId : buildingData->incubateAntId;
    const auto* role = db::get_role_db(std::to_string(roleId));
    const std::string prefabKey = role ? role->prefab.value_or("") : "";
    if (prefabKey.empty()) return;

    // The callback may run after the building or the hole is gone, so it holds refs and tests
    // them. holePos is saved now as the ant's starting point in case the hole no longer exists by
    // then.
    engine::Ref<baseBuildingScript> self(this);
    engine::Ref<eggDropHoleScript> hole(scriptDrop);
    const engine::Vector3 holePos = scriptDrop->transform().position();
    mgrDownload::loadRes<engine::PrefabAsset>(prefabKey, [self, hole, holePos, eggIndex, roleId](
                                                                std::shared_ptr<engine::PrefabAsset> prefab) {
        baseBuildingScript* b = self.get();
        if (!b || !prefab) return;
        engine::GameObject* parent = mgrGame::currStageBase ? mgrGame::currStageBase->gameObject() : nullptr;
        engine::GameObject* ant = engine::instantiate(prefab->root, parent);
        auto* script = ant ? ant->getComponentInChildren<baseAssistantPlayerScript>(true) : nullptr;
        if (!script) return;
        script->setRoleId(roleId);
        script->bornBuildingId = b->_buildingId;
        script->bornBuildingEggIndex = eggIndex;
        script->prepareWork(hole ? hole->transform().position() : holePos);

        const std::string id = std::to_string(b->_buildingId);
        // The camera visit is for the configured super slot only. The slot is marked as shown
        // before the move is queued, so a later spawn for it skips the visit.
        if (b->buildingData && b->buildingData->incubateSuperAntIndex == eggIndex &&
            !mgrIncubateBuilding::isSuperAntShowed(id, eggIndex)) {
            mgrIncubateBuilding::markSuperAntShowed(id, eggIndex);
            // The tip callback runs later, when the ant may already be destroyed, hence the ref.
            engine::Ref<baseAssistantPlayerScript> antRef(script);
            mgrGame::addForceCameraMoveToTarget(
                engine::Vector3::zero(), ant, 2,
                [antRef] {
                    if (auto* a = antRef.get()) a->showSuperAntTip();
                },
                [] {}, {}, 0, "", 0);
        }
    });
}

const engine::FieldList& baseBuildingScript::baseFieldList() {
    static const engine::FieldList f{engine::field("initBuildingId", &baseBuildingScript::initBuildingId),
                                     engine::field("unlockObject", &baseBuildingScript::unlockObject),
                                     engine::field("qianObjectList", &baseBuildingScript::qianObjectList)};
    return f;
}

const engine::FieldList* baseBuildingScript::templateFields() const { return &baseFieldList(); }

const engine::FieldList* baseBuildingServiceCustomerScript::templateFields() const {
    static const engine::FieldList f{engine::field("buildingId", &baseBuildingServiceCustomerScript::buildingId)};
    return &f;
}
