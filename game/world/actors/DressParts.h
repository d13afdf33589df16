#pragma once
// Small components of the main ant's body and dress models: shoes that follow the
// move-speed level, the vehicle's effect timer, the carry-anchor mount marker, a camera
// follow, and markers without behaviour.
#include <string>

#include "framework/core/IEventListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

// Shoe i (1..6) is shown while the move-speed property level is at least i.
class SkinShoeControlScript : public engine::Component, public IEventListener {
public:
    engine::Ref<engine::GameObject> shoeObject1, shoeObject2, shoeObject3, shoeObject4, shoeObject5, shoeObject6;

    bool isListenerValid() override { return alive(); }
    void start() override;
    void adaptPlayerShoe();
    const engine::FieldList* templateFields() const override;
};

// A vehicle's effects: the trail at once, the happy effect at once and then every 9 s
// for 3 s.
class baseDriveScript : public engine::Component {
public:
    static constexpr int64_t HAPPY_INTERVAL_MS = 9000;
    static constexpr float HAPPY_SHOW_SECONDS = 3;

    engine::Ref<engine::GameObject> moveTrialEff;
    engine::Ref<engine::GameObject> roleHappyEff;
    std::string currTimerUid;

    void showRoleEff();
    void startTimer();
    void stopTimer();
    void loopHandle(float dt);
    const engine::FieldList* templateFields() const override;
};

// Marks the carry anchor's mount inside a body model.
class baseGuandianCarryScript : public engine::Component {};

// Every frame while target is set: the pose `dis` behind the target along the rotation
// `euler`, moved by `offset` along its own axes, approached by the fraction `lerp`.
class CameraFollow : public engine::Component {
public:
    engine::Vector3 offset;
    engine::Vector3 euler;
    float dis = 1;
    float fov = 0;  // not used
    engine::Ref<engine::GameObject> target;
    bool lockY = false;
    float lerp = 0.5f;

    void update() override;
    const engine::FieldList* templateFields() const override;
};

class playerSpecialBodyDecoScript : public engine::Component {};
class SpineControllerScript : public engine::Component {};
class playerTriggerScript : public engine::Component {};
class tiredEventColliderScript : public engine::Component {};
class shadownCameraTargetScript : public engine::Component {};
