#pragma once
// Marks a pay-to-build spot by its building id (others read buildingId). A spot whose
// building is locked at start moves 1000 below its place and stays there for the whole
// stage, also once the building is unlocked. While the building is under construction it
// plays the construction effect and tells the main screen when the main ant enters or
// leaves ("MSG_ENTER/EXIT_MACHINE_MONEY_UNLOCK_AREA", payload the id text). The spot
// takes no coins: rooms are paid by digging.
#include <cstdint>

#include "framework/config/db_d.h"
#include "framework/core/IEventListener.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Tween.h"

class CustomNumberScript;

class moneyUnlockAreaScript : public engine::Component, public IEventListener {
public:
    static constexpr float HIDDEN_DROP = 1000;
    static constexpr const char* SOUND_BUILDING = "10228";

    // ---- template fields ----
    int32_t buildingId = 0;
    engine::Ref<engine::GameObject> buildingEffectObj;

    // ---- state ----
    engine::Ref<CustomNumberScript> unlockMoneyNumberScript;
    engine::Vector3 originPos;
    const db_d::building_db* buildingData = nullptr;
    int32_t costedMoneyNum = 0;
    bool bUnlockedBuildingBeforeStart = false;
    tween::TweenPtr costSeq;

    bool isListenerValid() override { return alive(); }
    void awake() override;
    void start() override;
    void onDestroy() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    const engine::FieldList* templateFields() const override;
};
