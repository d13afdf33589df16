#pragma once
// Trigger areas of the map that react to the main ant: the water area (a water effect
// and a sound while the ant is inside), the building area (whether the ant stands in an
// unlocked building) and the ground-switch volume (any actor: "MSG_HITED_SWAP_OUT_GROUND").
#include <string>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class baseBuildingScript;

class objectSoundAreaScript : public engine::Component {
public:
    static constexpr const char* EFFECT_POOL_KEY = "map_river_show_eff";
    static constexpr const char* EFFECT_ASSET = "Assets/Art/effect/prefab/fx_map_water.prefab";

    std::string soundId;  // template field: a sound_db id, may be empty
    engine::Ref<engine::GameObject> riverPsObject;
    bool bRiverEffectPreparing = false;
    bool bPlayerRiverArea = false;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onDestroy() override;
    const engine::FieldList* templateFields() const override;

private:
    void prepareEffect();
    void placeEffect(engine::GameObject* eff);
};

class buildingSoundAreaScript : public engine::Component {
public:
    engine::Ref<baseBuildingScript> scriptBuilding;
    bool bPlayerInArea = false;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override { mark(other, true); }
    void onTriggerExit(engine::Collider& other) override { mark(other, false); }

private:
    void mark(engine::Collider& other, bool inside);
};

class SwapGroundColliderScript : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
};
