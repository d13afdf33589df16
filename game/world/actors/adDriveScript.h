#pragma once
// The ad vehicle standing on the map (a cherry_dress_shape_db row of type 4) on its
// turntable: the model comes from the pool of its vehicle or its row's adPrefab and pops
// in; once the player owns or rides that vehicle (checked at each dress change) it is
// moved to the origin and hidden. Its trigger only records the main ant: standing there
// opens nothing.
#include <any>
#include <cstdint>

#include "framework/core/IEventListener.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"

class playerScript;

class adDriveScript : public engine::Component, public IEventListener {
public:
    static constexpr float TURN_HALF_DUR = 5.0f;
    static constexpr float POP_DUR = 0.5f;
    static constexpr int32_t DRESS_TYPE_VEHICLE = 4;

    int32_t getDriveId() const { return driveId; }

    bool bRandomDrive = false;
    // 0 shows nothing.
    int32_t driveId = 0;
    engine::Ref<engine::GameObject> rootObject;
    engine::Ref<engine::GameObject> iconAdObject;
    engine::Ref<engine::GameObject> driveContainerObject;
    engine::Ref<engine::GameObject> driveObject;
    tween::SequencePtr seqLoop;

    bool isListenerValid() override { return alive(); }
    void start() override;
    void onDestroy() override;
    void tryLoadDrive();
    void onMsgDressTypeUsingDressChanged(const std::any& e);
    const engine::FieldList* templateFields() const override;

private:
    void showDrive(engine::GameObject* model);
    bool loading_ = false;
};

class adDriveTriggerAreaScript : public engine::Component {
public:
    static constexpr const char* PAUSE_REASON = "ad_drive_trigger";
    bool bHiting = false;
    engine::Ref<playerScript> hitedPlayerScript;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    // The offer step (pause and PanelAdDrive); nothing calls it.
    void doHitedHandle();
};
