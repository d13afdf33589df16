/*
 * Runs a building's pay spot: it hides the spot of a locked building, plays the construction
 * effect and reports the main ant's visits. awake stores the original place, which start needs for
 * the move. The trigger handlers ask mgrBuilding for the build state each time and keep no copy of
 * it.
 */
#include "game/world/places/moneyUnlockAreaScript.h"

#include <string>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrSound.h"
#include "game/ui/hud/CustomNumberScript.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/carryUnlockAreaScript.h"
#include "platform/engine/Fields.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Template.h"
#include "platform/tween/Transforms.h"

ENGINE_REGISTER_COMPONENT(moneyUnlockAreaScript);

namespace {
constexpr float kContainerBackDur = 0.04f;
}

const engine::FieldList* moneyUnlockAreaScript::templateFields() const {
    static const engine::FieldList f{engine::field("buildingId", &moneyUnlockAreaScript::buildingId),
                                     engine::field("buildingEffectObj", &moneyUnlockAreaScript::buildingEffectObj)};
    return &f;
}

void moneyUnlockAreaScript::awake() {
    unlockMoneyNumberScript = engine::Ref<CustomNumberScript>(gameObject()->getComponentInChildren<CustomNumberScript>(true));
    // Taken in awake, before start may move the spot, so it holds the original place.
    originPos = transform().position();
}

void moneyUnlockAreaScript::start() {
    buildingData = db::get_building_db(std::to_string(buildingId));
    // Without a building row the spot stays where it is and the effect is not started.
    if (!buildingData) {
        engine::Log::warning(carryUnlockAreaScript::NO_ROW_LOG);
        return;
    }
    bUnlockedBuildingBeforeStart = mgrBuilding::isUnlockedBuildingId(buildingId);
    if (!bUnlockedBuildingBeforeStart) {
        costedMoneyNum = mgrBuilding::getUnlockBuildingCostedMoney(buildingId);
        // A spot at height 2 ends up at -998. The position is computed from originPos, not from
        // the current one, so the drop is not added twice.
        transform().setPosition(originPos - engine::Vector3{0, HIDDEN_DROP, 0});
    }
    // Tested once, at start: construction that begins later does not start the effect from here.
    if (mgrBuilding::isBuildingBuild(buildingId)) {
        if (engine::GameObject* eff = buildingEffectObj.get()) {
            mgrSound::playSoundById(SOUND_BUILDING);
            eff->setActive(true);
            if (auto* ps = eff->getComponent<engine::ParticleSystem>()) ps->simulate(0, true, true), ps->play(true);
        }
    }
}

void moneyUnlockAreaScript::onDestroy() {
    // Stops a running scale tween, so that it does not outlive the spot.
    if (costSeq) costSeq->kill();
}

void moneyUnlockAreaScript::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->getComponent<playerScript>()) return;
    if (mgrBuilding::isBuildingBuild(buildingId))
        MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_ENTER_MACHINE_MONEY_UNLOCK_AREA, std::to_string(buildingId));
}

void moneyUnlockAreaScript::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->getComponent<playerScript>()) return;
    // Enter and exit each test the build state at their own moment, so the two messages need not
    // come in pairs when the state changes during a visit.
    if (mgrBuilding::isBuildingBuild(buildingId))
        MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_EXIT_MACHINE_MONEY_UNLOCK_AREA, std::to_string(buildingId));
    if (engine::GameObject* container = gameObject()->findInDescendants(carryUnlockAreaScript::CONTAINER_NAME)) {
        // The earlier tween is killed first, so two tweens never drive the container's scale
        // together.
        if (costSeq) costSeq->kill();
        costSeq = tween::scale(container->transform(), 1.0f, kContainerBackDur);
    }
}
