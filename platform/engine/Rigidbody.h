#pragma once
// Rigid bodies: mass, velocity, a gravity flag and the forces applied to them. Every
// applied force is recorded (the latest kForceRecord kept, the count goes on). While
// gravity is on and the body is not kinematic, the physics step integrates it: the
// frame's forces and gravity change the velocity, the velocity moves the object.
// With gravity off the body is not simulated; forces are recorded only.
#include <cstdint>
#include <deque>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct AppliedForce {
    Vector3 force;
    ForceMode mode = ForceMode::Force;
    int64_t frame = 0;
};

class Rigidbody : public Component {
public:
    static constexpr size_t kForceRecord = 64;

    float mass = 1;
    float drag = 0;
    bool useGravity = false;
    bool isKinematic = false;
    Vector3 velocity;

    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    const std::deque<AppliedForce>& appliedForces() const { return forces_; }
    int64_t forceCount() const { return forceCount_; }

    void onEnable() override;
    const FieldList* templateFields() const override;

private:
    friend class Physics;
    void integrate(float dt, Vector3 gravity);

    std::deque<AppliedForce> forces_;
    int64_t forceCount_ = 0;
    Vector3 pendingAccel_;   // force / mass and accelerations of this step
    Vector3 pendingDeltaV_;  // impulses / mass and velocity changes
    bool enrolled_ = false;
};

}  // namespace engine
