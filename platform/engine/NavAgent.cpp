#include "platform/engine/NavAgent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

namespace engine {

bool NavAgent::setDestination(Vector3 target) {
    if (!isOnNavMesh()) {
        Log::error("NavAgent.setDestination needs an active agent placed on the nav mesh: " +
                   (gameObject() ? gameObject()->name() : std::string()));
        return false;
    }
    destination_ = target;
    hasPath_ = true;
    pathFrame_ = Time::frameCount();
    return true;
}

void NavAgent::resetPath() {
    hasPath_ = false;
    velocity_ = {};
}

float NavAgent::remainingDistance() const {
    return hasPath_ ? Vector3::distance(transform().position(), destination_) : 0.0f;
}

bool NavAgent::warp(Vector3 position) {
    transform().setPosition(position);
    seat_ = position;
    resetPath();
    return true;
}

void NavAgent::onEnable() {
    seat_ = transform().position();
    hasPath_ = false;
    velocity_ = {};
}

void NavAgent::onDisable() {
    hasPath_ = false;
    velocity_ = {};
}

void NavAgent::update() {
    float dt = Time::deltaTime();
    if (!hasPath_) {
        if (velocity_.sqrMagnitude() > 0 && dt > 0) transform().setPosition(transform().position() + velocity_ * dt);
        return;
    }
    if (Time::frameCount() <= pathFrame_ || dt <= 0) return;
    Vector3 pos = transform().position();
    Vector3 to = destination_ - pos;
    float dist = to.magnitude();
    float stop = stoppingDistance > kArriveEpsilon ? stoppingDistance : kArriveEpsilon;
    if (dist > stop) {
        Vector3 dir = to / dist;
        float stepLen = speed * dt;
        if (stepLen >= dist) {
            pos = destination_;
            dist = 0;
        } else {
            pos += dir * stepLen;
            dist -= stepLen;
        }
        if (dist <= kArriveEpsilon) {
            pos = destination_;
            dist = 0;
        }
        transform().setPosition(pos);
        velocity_ = dir * speed;
        if (updateRotation && (dir.x != 0 || dir.z != 0))
            transform().setRotation(Quaternion::lookRotation(Vector3{dir.x, 0, dir.z}));
    }
    if (dist <= stop) resetPath();
}

const FieldList* NavAgent::templateFields() const {
    static const FieldList f{field("speed", &NavAgent::speed), field("stoppingDistance", &NavAgent::stoppingDistance),
                             field("angularSpeed", &NavAgent::angularSpeed),
                             field("acceleration", &NavAgent::acceleration),
                             field("updateRotation", &NavAgent::updateRotation)};
    return &f;
}

ENGINE_REGISTER_COMPONENT(NavAgent);

}  // namespace engine
