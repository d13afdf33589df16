#include "game/world/places/baseGoldMineBuildingScript.h"

#include "framework/res/mgrDownload.h"
#include "game/world/places/carryUnlockAreaScript.h"
#include "game/world/places/yaoqianshuScripts.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(baseGoldMineBuildingScript);

namespace {
constexpr int32_t kDiamondItem = 1;
}

void baseGoldMineBuildingScript::onBuildingIdInited() {
    if (bInitedGoldTrees) return;
    bInitedGoldTrees = true;
    if (!buildingData || !buildingData->goldOutputItemArr) return;
    const auto& items = *buildingData->goldOutputItemArr;
    for (size_t i = 0; i < items.size(); ++i) {
        const int32_t itemId = items[i];
        const int32_t index = static_cast<int32_t>(i);
        const std::string& path = itemId == kDiamondItem ? pathBlueYaoqianshu : pathYellowYaoqianshu;
        engine::Ref<baseGoldMineBuildingScript> self(this);
        mgrDownload::loadRes<engine::PrefabAsset>(
            path,
            [self, itemId, index, path](std::shared_ptr<engine::PrefabAsset> asset) {
                baseGoldMineBuildingScript* s = self.get();
                if (!s) return;
                engine::GameObject* parent = s->unlockObject.get();
                if (!asset || !parent) {
                    engine::Log::error("baseGoldMineBuildingScript: tree template " + path + " could not be placed");
                    return;
                }
                engine::GameObject* tree = engine::instantiate(asset->root, parent);
                tree->setActive(true);
                s->onTreeLoaded(tree, itemId, index);
            },
            DownloadPriority::pri0);
    }
}

void baseGoldMineBuildingScript::onTreeLoaded(engine::GameObject* tree, int32_t itemId, int32_t index) {
    if (auto* script = tree->getComponentInChildren<yaoqianshuScript>(true)) {
        script->downItemId = itemId;
        script->goldTreeIndex = index;
    }
    adaptTreesPos();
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
        if (tree->goldTreeIndex < 0 || tree->goldTreeIndex >= holder->childCount()) continue;
        engine::Transform& mark = holder->child(tree->goldTreeIndex)->transform();
        tree->transform().setPosition(mark.position());
        tree->transform().setRotation(mark.rotation());
    }
}
