/*
 * Puts a hire spot on the map and swaps it for the working snail once the snail is owned. start
 * saves the authored place, hides the object, then runs the show check and the ownership check
 * once, so progress made earlier counts at once. After that, two events rerun the same checks.
 * bAreaShowing and bSnailLoaded latch to true, which makes repeated events harmless.
 */
#include "game/world/places/snailAreaObjectScript.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/res/mgrDownload.h"
#include "framework/view/Director.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/ui/dialogs/PanelHireNannyDialog.h"
#include "game/world/actors/baseAssistantPlayerScript.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/WorldDump.h"

ENGINE_REGISTER_COMPONENT(snailAreaObjectScript);

namespace {
const bool kDescribed = [] {
    engine::WorldDump::describe<snailAreaObjectScript>([](const snailAreaObjectScript& s) {
        return std::string("shown=") + (s.bAreaShowing ? "yes" : "no") + " snail=" + (s.bSnailLoaded ? "yes" : "no");
    });
    return true;
}();
}  // namespace

void snailAreaObjectScript::start() {
    (void)kDescribed;
    auto& t = transform();
    originPos = t.localPosition();
    // Only y changes here; originPos has to be saved first, because checkShowArea restores the
    // place from it.
    t.setLocalPosition({originPos.x, HIDDEN_Y, originPos.z});
    checkShowArea();
    adaptSnailOwned();
    using D = MavEventDispatcher;
    D::RegisterEvent(BASE_MSG::MSG_QUENE_SNAIL_OWN, this, [this](const std::any&) { adaptSnailOwned(); });
    D::RegisterEvent(BASE_MSG::MSG_All_STAGE_GUIDE_COMPLETE, this, [this](const std::any&) { checkShowArea(); });
}

void snailAreaObjectScript::checkShowArea() {
    // Does nothing once shown, so the place is restored a single time.
    if (bAreaShowing || !mgrGame::isAllStageGuideCompleted()) return;
    bAreaShowing = true;
    transform().setLocalPosition(originPos);
}

void snailAreaObjectScript::adaptSnailOwned() {
    const bool owned = mgrQueneDeliveryBuilding::isOwnedSnail();
    if (auto* collider = gameObject()->getComponent<engine::Collider>()) collider->setEnabled(!owned);
    if (gameObject()->childCount() > 0) gameObject()->child(0)->setActive(!owned);
    if (!owned || bSnailLoaded) return;
    // Set before the asynchronous load starts, so a second ownership event during the load cannot
    // spawn another snail.
    bSnailLoaded = true;
    const auto* role = db::get_role_db(SNAIL_ROLE_ID);
    const std::string prefab = role ? role->prefab.value_or("") : "";
    if (prefab.empty()) {
        engine::Log::error(std::string("snailAreaObjectScript: no template for role ") + SNAIL_ROLE_ID);
        return;
    }
    engine::Ref<snailAreaObjectScript> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(
        prefab,
        [self](std::shared_ptr<engine::PrefabAsset> asset) {
            // The component may be destroyed while the prefab loads, so the reference is tested
            // before use.
            snailAreaObjectScript* s = self.get();
            if (!s || !asset) return;
            engine::GameObject* parent = mgrGame::currStageBase ? mgrGame::currStageBase->gameObject() : nullptr;
            engine::GameObject* snail = engine::instantiate(asset->root, parent);
            auto* script = snail ? snail->getComponentInChildren<baseAssistantPlayerScript>(true) : nullptr;
            if (!script) return;
            // The role id is set before prepareWork, which gets this object's position as it is
            // when the load ends.
            script->setRoleId(std::stoi(SNAIL_ROLE_ID));
            script->prepareWork(s->transform().position());
        },
        DownloadPriority::pri0);
}

void snailAreaObjectScript::onTriggerEnter(engine::Collider& other) {
    // Colliders whose object has no playerScript are ignored, so other actors do not open the
    // dialog.
    if (!other.gameObject()->getComponent<playerScript>()) return;
    Director::openPanelByQuene<PanelHireNannyDialog>();
}
