/*
 * Runs the per-frame steps of the scene components and registers the three that are engine
 * components. FollowTarget copies a position, while ColliderEvent turns a pointer press into an
 * event that is dispatched within the same update.
 */
#include "framework/helpers/SceneComponents.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Template.h"

void FollowTarget::update() {
    // With no target the object stays where it last was.
    if (auto* t = target.get()) transform().setPosition(t->transform().position() + offset);
}

const engine::FieldList* FollowTarget::templateFields() const {
    static const engine::FieldList f{engine::field("offset", &FollowTarget::offset),
                                     engine::field("target", &FollowTarget::target)};
    return &f;
}

void ColliderEvent::update() {
    if (!engine::Input::getMouseButtonDown(0)) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::Vector2 m = engine::Input::mousePosition();
    engine::RaycastHit hit;
    // The press is dropped when the ray hits nothing, so listeners are not told about clicks into
    // empty space.
    if (!engine::Physics::raycast(cam->screenPointToRay({m.x, m.y, 0}), hit)) return;
    engine::Collider* c = hit.collider.get();
    if (!c) return;
    engine::Log::info("click..." + c->gameObject()->name());
    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_ON_CLICK_COLLIDER_DOWN, &c->transform());
}

ENGINE_REGISTER_COMPONENT(FollowTarget);
ENGINE_REGISTER_COMPONENT(PhysicsTrigger);
ENGINE_REGISTER_COMPONENT(ColliderEvent);
