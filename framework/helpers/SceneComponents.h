#pragma once
// Small components that scenes and object templates can carry: FollowTarget,
// PhysicsTrigger, ColliderEvent and the base MoveBase.
#include <functional>

#include "platform/engine/Collider.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

// Keeps its object at the target's position + offset, every frame.
class FollowTarget : public engine::Component {
public:
    engine::Vector3 offset;
    engine::Ref<engine::GameObject> target;

    void awake() override { offset = {0, -1.1f, 0}; }
    void update() override;
    const engine::FieldList* templateFields() const override;
};

// Calls its callback with each collider that enters its trigger volume, and at every
// physics step while one stays inside.
class PhysicsTrigger : public engine::Component {
public:
    using TriggerCallback = std::function<void(engine::Collider&)>;
    void setTriggerCallback(TriggerCallback enter) { triggerCallback = std::move(enter); }
    void onTriggerEnter(engine::Collider& c) override { call(c); }
    void onTriggerStay(engine::Collider& c) override { call(c); }

    TriggerCallback triggerCallback;

private:
    void call(engine::Collider& c) {
        if (triggerCallback) triggerCallback(c);
    }
};

// In each frame where the primary pointer button goes down: a ray from the main camera
// through the pointer; on a hit "click..." + the collider's node name is logged and
// "MSG_ON_CLICK_COLLIDER_DOWN" goes out at once with the hit transform (engine::Transform*).
class ColliderEvent : public engine::Component {
public:
    void update() override;
};

// A moving thing's base: a direction and an update step that does nothing.
class MoveBase {
public:
    virtual ~MoveBase() = default;
    virtual void Update(float dt) { (void)dt; }
    engine::Vector2 direction{0, 0};
};
