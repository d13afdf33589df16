/*
 * Fills the mine once its building id is known: the configured items decide which trees are
 * requested, and the guard is requested after them. Both kinds go through one asynchronous loader
 * that instantiates under the unlock object and then calls a setup callback, so setup may run in a
 * different order from the requests. For that reason a tree carries its own index, and placement
 * looks up the mark by that index instead of by arrival. The marks belong to the dig area, so the
 * link to it must be set before the loads finish; without it, objects stay where they were
 * instantiated.
 */
#include "game/world/places/baseGoldMineBuildingScript.h"

#include "framework/config/db.h"
#include "framework/res/mgrDownload.h"
#include "game/state/ManagerBase.h"
#include "game/state/mgrDiamondTree.h"
#include "game/world/actors/baseEnemyScript.h"
#include "game/world/places/carryUnlockAreaScript.h"
#include "game/world/places/yaoqianshuScripts.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(baseGoldMineBuildingScript);

namespace {
constexpr int32_t kDiamondItem = 1;
constexpr const char* ENEMY_FIGHT_HOLDER_NAME = "enemyFightHolder";
}  // namespace

void baseGoldMineBuildingScript::onBuildingIdInited() {
    // The flag is set before any load is requested, so a repeated call adds neither a second set
    // of trees nor a second guard.
    if (bInitedGoldTrees) return;
    bInitedGoldTrees = true;
    if (buildingData && buildingData->goldOutputItemArr) {
        const auto& items = *buildingData->goldOutputItemArr;
        for (size_t i = 0; i < items.size(); ++i) {
            const int32_t itemId = items[i];
            const int32_t index = static_cast<int32_t>(i);
            // The index is the position in the configured list, so items {1, 5} request a blue
            // tree for mark 0 and a yellow one for mark 1. The callback copies both numbers
            // because it can run after the loop has ended.
            loadUnderUnlockObject(itemId == kDiamondItem ? pathBlueYaoqianshu : pathYellowYaoqianshu,
                                  [itemId, index](baseGoldMineBuildingScript& s, engine::GameObject* tree) {
                                      s.onTreeLoaded(tree, itemId, index);
                                  });
        }
    }
    tryGenGoldGuard();
}

void baseGoldMineBuildingScript::loadUnderUnlockObject(
    const std::string& path, std::function<void(baseGoldMineBuildingScript&, engine::GameObject*)> placed) {
    engine::Ref<baseGoldMineBuildingScript> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(
        path,
        [self, path, placed = std::move(placed)](std::shared_ptr<engine::PrefabAsset> asset) {
            // The mine can disappear while the template loads, so the callback holds a Ref and
            // checks it before touching any member.
            baseGoldMineBuildingScript* s = self.get();
            if (!s) return;
            engine::GameObject* parent = s->unlockObject.get();
            if (!asset || !parent) {
                engine::Log::error("baseGoldMineBuildingScript: template " + path + " could not be placed");
                return;
            }
            engine::GameObject* obj = engine::instantiate(asset->root, parent);
            // The instance is activated before the callback, so the setup steps work on an active
            // object.
            obj->setActive(true);
            placed(*s, obj);
        },
        DownloadPriority::pri0);
}

void baseGoldMineBuildingScript::tryGenGoldGuard() {
    const int32_t guardId = buildingData ? buildingData->goldGuardId : 0;
    // An id of 0 or below means the mine has no guard. The kill record is kept per building id, so
    // one mine's dead guard does not affect another mine.
    if (guardId <= 0 || mgrDiamondTree::isGoldGuardKilled(getBuildingId())) return;
    const std::string key = std::to_string(guardId);
    const auto* row = db::get_role_db(key);
    if (!row) {
        ManagerLog::missingRow("role_db", key);
        return;
    }
    loadUnderUnlockObject(row->prefab.value_or(""),
                          [](baseGoldMineBuildingScript& s, engine::GameObject* guard) { s.onGuardLoaded(guard); });
}

void baseGoldMineBuildingScript::onGuardLoaded(engine::GameObject* guard) {
    auto* script = guard->getComponent<baseGoldGuardScript>();
    if (!script) {
        engine::Log::error("baseGoldMineBuildingScript: guard " + guard->name() + " has no baseGoldGuardScript");
        return;
    }
    // buildingData was present when the guard was requested, because a guard id above 0 can come
    // from nowhere else.
    script->setRoleId(buildingData->goldGuardId);
    script->bornBuildingId = getBuildingId();
    adaptGuardPos();
}

void baseGoldMineBuildingScript::adaptGuardPos() {
    carryUnlockAreaScript* area = scriptUnlockArea.get();
    engine::GameObject* root = unlockObject.get();
    if (!area || !root) return;
    engine::GameObject* holder = area->gameObject()->childByName(ENEMY_FIGHT_HOLDER_NAME);
    auto* guard = root->getComponentInChildren<baseGoldGuardScript>(true);
    if (!holder || holder->childCount() == 0 || !guard) return;
    guard->transform().setPosition(holder->child(0)->transform().position());
    // The body stands on the first mark while the model is turned towards the holder's own
    // position, so the direction depends on how far that mark lies from the holder.
    if (engine::GameObject* model = guard->rootObject.get())
        model->transform().lookAt(holder->transform().position());
}

void baseGoldMineBuildingScript::onTreeLoaded(engine::GameObject* tree, int32_t itemId, int32_t index) {
    if (auto* script = tree->getComponentInChildren<yaoqianshuScript>(true)) {
        // The index has to be set before adaptTreesPos runs, since that is what picks the tree's
        // mark.
        script->downItemId = itemId;
        script->goldTreeIndex = index;
    }
    adaptTreesPos();
    // The fell area's collider is switched on after the placing step, so the tree is not touched
    // at its spawn position first.
    if (auto* area = tree->getComponentInChildren<yaoqianshuFellAreaScript>(true))
        if (auto* c = area->gameObject()->getComponent<engine::Collider>()) c->setEnabled(true);
}

void baseGoldMineBuildingScript::adaptTreesPos() {
    carryUnlockAreaScript* area = scriptUnlockArea.get();
    engine::GameObject* root = unlockObject.get();
    if (!area || !root) return;
    engine::GameObject* holder = area->gameObject()->childByName(carryUnlockAreaScript::BUILDING_HOLDER_NAME);
    if (!holder) return;
    for (auto* tree : root->getComponentsInChildren<yaoqianshuScript>(true)) {
        // A tree without a matching mark keeps its position: with three marks, indices 0 to 2 are
        // placed and 3 is skipped.
        if (tree->goldTreeIndex < 0 || tree->goldTreeIndex >= holder->childCount()) continue;
        engine::Transform& mark = holder->child(tree->goldTreeIndex)->transform();
        tree->transform().setPosition(mark.position());
        tree->transform().setRotation(mark.rotation());
    }
}
