/*
 * Reacts to actors entering trigger areas with a sound, an effect or an event. The object area
 * tracks whether the main ant is inside and holds one effect, taken from the pool or loaded on
 * first need; a load may end after the ant has left, so the inside flag decides whether the effect
 * shows. The building area only records presence for an unlocked building, and the ground collider
 * only sends an event.
 */
#include "game/world/places/SoundAreaScripts.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/res/mgrDownload.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrSound.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/baseBuildingScript.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Template.h"

ENGINE_REGISTER_COMPONENT(objectSoundAreaScript);
ENGINE_REGISTER_COMPONENT(buildingSoundAreaScript);
ENGINE_REGISTER_COMPONENT(SwapGroundColliderScript);

namespace {
bool isMainAnt(engine::Collider& c) { return c.gameObject()->getComponent<playerScript>() != nullptr; }
}  // namespace

void objectSoundAreaScript::onTriggerEnter(engine::Collider& other) {
    if (!isMainAnt(other)) return;
    // Set before prepareEffect, because a pooled effect is placed at once and placeEffect reads
    // this flag.
    bPlayerRiverArea = true;
    prepareEffect();
    if (auto* eff = riverPsObject.get()) eff->setActive(true);
    if (!soundId.empty()) mgrSound::playSoundById(soundId);
}

void objectSoundAreaScript::onTriggerExit(engine::Collider& other) {
    if (!isMainAnt(other)) return;
    bPlayerRiverArea = false;
    if (auto* eff = riverPsObject.get()) eff->setActive(false);
}

void objectSoundAreaScript::prepareEffect() {
    // An ant that leaves and comes back during a load must not start a second one.
    if (riverPsObject || bRiverEffectPreparing) return;
    if (auto pooled = Pool::Inst().getByKey<engine::Ref<engine::GameObject>>(EFFECT_POOL_KEY, false)) {
        placeEffect(pooled.get());
        return;
    }
    bRiverEffectPreparing = true;
    engine::Ref<objectSoundAreaScript> self(this);
    mgrDownload::loadRes<engine::PrefabAsset>(EFFECT_ASSET, [self](std::shared_ptr<engine::PrefabAsset> prefab) {
        objectSoundAreaScript* s = self.get();
        if (!s) return;
        // Cleared even when the load failed, so the next entry tries again.
        s->bRiverEffectPreparing = false;
        if (!prefab || s->riverPsObject) return;
        s->placeEffect(engine::instantiate(prefab->root, s->gameObject()->parent()));
    });
}

void objectSoundAreaScript::placeEffect(engine::GameObject* eff) {
    if (!eff) return;
    engine::GameObject* parent = gameObject()->parent();
    // The effect hangs beside the area, under the same parent. Its local transform is reset
    // because a pooled effect still has the values of its last place.
    eff->transform().setParent(parent ? &parent->transform() : nullptr, false);
    eff->transform().setLocalPosition({0, 0, 0});
    eff->transform().setLocalRotation(engine::Quaternion::identity());
    eff->transform().setLocalScale({1, 1, 1});
    riverPsObject = engine::Ref<engine::GameObject>(eff);
    eff->setActive(bPlayerRiverArea);
}

// Detached before pooling, so that the effect does not go down with the parent it was placed
// under.
void objectSoundAreaScript::onDestroy() {
    engine::GameObject* eff = riverPsObject.get();
    if (!eff) return;
    eff->transform().setParent(nullptr, false);
    eff->setActive(false);
    Pool::Inst().putByKey(EFFECT_POOL_KEY, engine::Ref<engine::GameObject>(eff));
    riverPsObject.reset();
}

const engine::FieldList* objectSoundAreaScript::templateFields() const {
    static const engine::FieldList f{engine::field("soundId", &objectSoundAreaScript::soundId)};
    return &f;
}

void buildingSoundAreaScript::start() {
    scriptBuilding = engine::Ref<baseBuildingScript>(gameObject()->getComponentInParent<baseBuildingScript>(true));
}

void buildingSoundAreaScript::mark(engine::Collider& other, bool inside) {
    if (!isMainAnt(other)) return;
    baseBuildingScript* b = scriptBuilding.get();
    // For id 0 or a locked building the flag keeps its last value, on leaving as well as on
    // entering.
    if (!b || b->getBuildingId() == 0 || !mgrBuilding::isUnlockedBuildingId(b->getBuildingId())) return;
    bPlayerInArea = inside;
}

void SwapGroundColliderScript::onTriggerEnter(engine::Collider& other) {
    // Tests for baseRoleScript and not with isMainAnt, so the event is not limited to the main
    // ant.
    if (other.gameObject()->getComponent<baseRoleScript>())
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_HITED_SWAP_OUT_GROUND);
}
