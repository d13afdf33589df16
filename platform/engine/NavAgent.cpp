/*
 * Walks an object along a list of waypoints, a frame at a time. setDestination fills the list,
 * through the current NavSurface when there is one, and update spends speed times delta time on
 * it, with next_ marking the waypoint ahead. Enabling, disabling, warping and arriving all end in
 * resetPath, which also zeroes the velocity.
 */
#include "platform/engine/NavAgent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/NavSurface.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

namespace engine {

bool NavAgent::setDestination(Vector3 target) {
    if (!isOnNavMesh()) {
        Log::error("NavAgent.setDestination needs an active agent placed on the nav mesh: " +
                   (gameObject() ? gameObject()->name() : std::string()));
        return false;
    }
    waypoints_.clear();
    next_ = 0;
    if (NavSurface* surface = NavSurface::current())
        surface->findPath(transform().position(), target, waypoints_);
    else
        waypoints_.push_back(target);
    // The list cannot be empty here: findPath adds no point only when the start is not walkable,
    // and isOnNavMesh has just ruled that out for the same surface.
    destination_ = waypoints_.back();
    hasPath_ = true;
    // update compares this with the current frame, so the first step waits for a later frame
    // whichever order the components run in.
    pathFrame_ = Time::frameCount();
    return true;
}

void NavAgent::resetPath() {
    hasPath_ = false;
    waypoints_.clear();
    next_ = 0;
    velocity_ = {};
}

bool NavAgent::isOnNavMesh() const {
    if (!onNavMesh_ || !isActiveAndEnabled()) return false;
    const NavSurface* surface = NavSurface::current();
    return !surface || surface->isWalkable(transform().position());
}

const std::vector<Vector3>& NavAgent::waypoints() const {
    // Refills one shared buffer, so a reference from an earlier call changes with the next call.
    left_.assign(waypoints_.begin() + static_cast<std::ptrdiff_t>(std::min(next_, waypoints_.size())), waypoints_.end());
    return left_;
}

float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0.0f;
    float d = 0;
    Vector3 at = transform().position();
    for (size_t i = next_; i < waypoints_.size(); ++i) {
        d += Vector3::distance(at, waypoints_[i]);
        at = waypoints_[i];
    }
    return d;
}

bool NavAgent::warp(Vector3 position) {
    transform().setPosition(position);
    seat_ = position;
    resetPath();
    return true;
}

void NavAgent::onEnable() {
    seat_ = transform().position();
    resetPath();
}

void NavAgent::onDisable() { resetPath(); }

void NavAgent::update() {
    float dt = Time::deltaTime();
    if (!hasPath_) {
        if (velocity_.sqrMagnitude() > 0 && dt > 0) transform().setPosition(transform().position() + velocity_ * dt);
        return;
    }
    if (Time::frameCount() <= pathFrame_ || dt <= 0) return;
    Vector3 pos = transform().position();
    // The lower bound lets an agent with a stoppingDistance of 0 arrive despite rounding.
    const float stop = stoppingDistance > kArriveEpsilon ? stoppingDistance : kArriveEpsilon;
    float stepLen = speed * dt;
    Vector3 dir;
    bool moved = false;
    // Walk this frame's length along the waypoints, passing any reached on the way.
    while (next_ < waypoints_.size()) {
        const bool last = next_ + 1 == waypoints_.size();
        const Vector3 to = waypoints_[next_] - pos;
        const float dist = to.magnitude();
        if (last && dist <= stop) break;
        if (dist <= kArriveEpsilon) {
            pos = waypoints_[next_++];
            continue;
        }
        if (stepLen <= 0) break;
        dir = to / dist;
        moved = true;
        // A step that reaches the waypoint carries its remainder on: with 0.35 to walk and the
        // waypoint 0.2 away, 0.15 is left for the next leg. Snapping from just short of it can
        // make stepLen slightly negative, which the <= 0 test catches.
        if (stepLen >= dist || dist - stepLen <= kArriveEpsilon) {
            pos = waypoints_[next_];
            stepLen -= dist;
            if (last) break;
            ++next_;
        } else {
            pos += dir * stepLen;
            stepLen = 0;
        }
    }
    if (moved) {
        transform().setPosition(pos);
        velocity_ = dir * speed;
        // The height is dropped to keep the object upright, and a purely vertical move gives no
        // heading to turn to.
        if (updateRotation && (dir.x != 0 || dir.z != 0))
            transform().setRotation(Quaternion::lookRotation(Vector3{dir.x, 0, dir.z}));
    }
    // Arrival counts only on the last leg, so a path that passes near its end on the way round an
    // obstacle does not finish early.
    if (next_ + 1 >= waypoints_.size() && Vector3::distance(pos, destination_) <= stop) resetPath();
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
