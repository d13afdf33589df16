/*
 * Puts one advertised vehicle on a turntable and keeps track of the player near it. On start the
 * turntable loop begins, a model is requested and the dress-change listener is added. The model
 * comes from the pool at once or from an asynchronous load, and both routes end in showDrive,
 * which fills driveObject. That reference and loading_ together keep a second request from adding
 * a second model.
 */
#include "game/world/actors/adDriveScript.h"

#include <string>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrGame.h"
#include "game/ui/dialogs/PanelAdDrive.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/AdSpotScripts.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(adDriveScript);
ENGINE_REGISTER_COMPONENT(adDriveTriggerAreaScript);

const engine::FieldList* adDriveScript::templateFields() const {
    static const engine::FieldList f{engine::field("bRandomDrive", &adDriveScript::bRandomDrive),
                                     engine::field("driveId", &adDriveScript::driveId),
                                     engine::field("rootObject", &adDriveScript::rootObject),
                                     engine::field("iconAdObject", &adDriveScript::iconAdObject),
                                     engine::field("driveContainerObject", &adDriveScript::driveContainerObject)};
    return &f;
}

void adDriveScript::start() {
    // The loop is kept in seqLoop so that onDestroy can kill it; without a container nothing turns
    // and tryLoadDrive returns early too.
    if (engine::GameObject* table = driveContainerObject.get())
        seqLoop = makeTurntableLoop(table->transform(), TURN_HALF_DUR);
    tryLoadDrive();
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_DRESS_TYPE_USING_DRESS_CHANGED, this,
                                      [this](const std::any& e) { onMsgDressTypeUsingDressChanged(e); });
}

void adDriveScript::onDestroy() {
    // The handler registered in start captures a bare this, so it must be removed before the
    // component is gone.
    MavEventDispatcher::RemoveEvent(this);
    if (seqLoop) seqLoop->kill();
}

void adDriveScript::tryLoadDrive() {
    if (driveId == 0 || driveObject || loading_) return;
    engine::GameObject* table = driveContainerObject.get();
    if (!table) return;
    if (auto key = mgrGame::getDriveObjectPoolKey(driveId)) {
        if (auto pooled = Pool::Inst().getByKey<engine::Ref<engine::GameObject>>(*key, false); pooled) {
            pooled->transform().setParent(&table->transform(), false);
            showDrive(pooled.get());
            return;
        }
    }
    const auto* row = db::get_cherry_dress_shape_db(std::to_string(driveId));
    // A missing row, an unset adPrefab and an empty one all end as an empty path, so one check
    // covers the three and loading_ stays false.
    const std::string path = row ? row->adPrefab.value_or("") : "";
    if (path.empty()) {
        engine::Log::warning("adDriveScript: vehicle " + std::to_string(driveId) + " has no model");
        return;
    }
    loading_ = true;
    // The load can finish after this component is destroyed, so the callback holds a Ref and tests
    // it instead of using this.
    engine::Ref<adDriveScript> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(path, [self](std::shared_ptr<engine::PrefabAsset> asset) {
        adDriveScript* s = self.get();
        if (!s) return;
        // Cleared before the asset is checked, so a failed load does not block a later
        // tryLoadDrive.
        s->loading_ = false;
        engine::GameObject* table = s->driveContainerObject.get();
        if (!asset || !table) return;
        s->showDrive(engine::instantiate(asset->root, table));
    });
}

void adDriveScript::showDrive(engine::GameObject* model) {
    driveObject = engine::Ref<engine::GameObject>(model);
    model->setActive(true);
    engine::Transform& t = model->transform();
    t.setLocalPosition({0, 0, 0});
    t.setLocalEulerAngles({0, 0, 0});
    // The scale must start at zero for the pop to show; OutBack passes 1 briefly before it settles
    // there.
    t.setLocalScale({0, 0, 0});
    tween::scale(t, 1.0f, POP_DUR)->setEase(tween::Ease::OutBack);
    if (engine::GameObject* root = rootObject.get(); root && !root->activeSelf()) root->setActive(true);
}

void adDriveScript::onMsgDressTypeUsingDressChanged(const std::any& e) {
    (void)e;
    const int32_t using_ = mgrCherryTree::getUsingPartIdByDressType(DRESS_TYPE_VEHICLE);
    // The non-zero test matters when driveId is 0: a using id of 0 would otherwise count as a
    // match and hide the spot.
    if (mgrCherryTree::isOwnedDress(std::to_string(driveId)) || (using_ != 0 && using_ == driveId)) {
        transform().setPosition({0, 0, 0});
        gameObject()->setActive(false);
    }
}

void adDriveTriggerAreaScript::onTriggerEnter(engine::Collider& other) {
    auto* player = other.gameObject()->getComponent<playerScript>();
    // The first player to enter is kept until an exit clears bHiting; further entries before that
    // change nothing.
    if (!player || bHiting) return;
    bHiting = true;
    hitedPlayerScript = engine::Ref<playerScript>(player);
}

void adDriveTriggerAreaScript::onTriggerExit(engine::Collider& other) {
    if (other.gameObject()->getComponent<playerScript>()) bHiting = false;
}

void adDriveTriggerAreaScript::doHitedHandle() {
    adDriveScript* drive = gameObject()->getComponentInParent<adDriveScript>(true);
    if (!drive) return;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_PAUSE_STAGE, std::string(PAUSE_REASON));
    AdDriveContext ctx;
    ctx.driveId = std::to_string(drive->driveId);
    ctx.callback = [](bool) {};
    Director::openPanel<PanelAdDrive>(ctx);
}
