/*
 * Collects forces between physics steps and turns them into motion. addForce() sorts each force
 * into an acceleration sum or a velocity-change sum; integrate() consumes both and moves the
 * transform. Enabling the component enrolls it with the host's Physics.
 */
#include "platform/engine/Rigidbody.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

namespace engine {

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    ++forceCount_;
    forces_.push_back({force, mode, Time::frameCount()});
    if (forces_.size() > kForceRecord) forces_.pop_front();
    // With zero or negative mass, Force and Impulse add nothing, while Acceleration and
    // VelocityChange still act.
    float invMass = mass > 0 ? 1.0f / mass : 0.0f;
    switch (mode) {
        case ForceMode::Force: pendingAccel_ += force * invMass; break;
        case ForceMode::Acceleration: pendingAccel_ += force; break;
        case ForceMode::Impulse: pendingDeltaV_ += force * invMass; break;
        case ForceMode::VelocityChange: pendingDeltaV_ += force; break;
    }
}

void Rigidbody::onEnable() {
    // The flag is not cleared on disable, so enabling again does not enroll the body twice.
    if (enrolled_) return;
    enrolled_ = true;
    Physics::of(*gameObject()->host()).enroll(this);
}

void Rigidbody::integrate(float dt, Vector3 gravity) {
    if (dt <= 0 && useGravity && !isKinematic) return;  // paused: forces wait for the next step
    Vector3 accel = pendingAccel_, dv = pendingDeltaV_;
    // Cleared even for bodies that are not simulated, so old forces do not burst out when gravity
    // is switched on later.
    pendingAccel_ = {};
    pendingDeltaV_ = {};
    if (!useGravity || isKinematic) return;
    // With mass 2 and dt 0.02, a Force of 10 adds 5 * 0.02 = 0.1 to the velocity, while an Impulse
    // of 10 adds 5 whatever dt is.
    velocity += (gravity + accel) * dt + dv;
    // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the drag.
    if (drag > 0) velocity *= 1.0f / (1.0f + drag * dt);
    transform().setPosition(transform().position() + velocity * dt);
}

const FieldList* Rigidbody::templateFields() const {
    static const FieldList f{field("mass", &Rigidbody::mass), field("drag", &Rigidbody::drag),
                             field("useGravity", &Rigidbody::useGravity), field("isKinematic", &Rigidbody::isKinematic),
                             field("velocity", &Rigidbody::velocity)};
    return &f;
}

ENGINE_REGISTER_COMPONENT(Rigidbody);

}  // namespace engine
