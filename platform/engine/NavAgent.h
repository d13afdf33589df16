#pragma once
// Navigation agent: walks its object toward a destination at `speed` on game time (a time
// scale of 0 holds it). Without a nav surface shown (NavSurface) it walks straight; with
// one, setDestination plans a grid path and the agent walks its waypoints in turn (the
// destination becomes the path's end: the nearest reachable cell for a blocked or walled
// off target).
//   - setDestination gives the agent a path; it starts moving on the next frame. Until
//     then, and after arrival, velocity reads zero.
//   - While moving, velocity is speed times the direction of travel; a paused agent
//     (time scale 0) keeps its path and its velocity.
//   - Arrival: once within stoppingDistance of the destination (at least a small
//     epsilon) the path clears and velocity becomes zero.
//   - Writing velocity sets the current velocity: with a path the next frame steers back
//     toward the destination; without a path the agent drifts by it until zero is written.
//   - The agent does not turn its object unless updateRotation is set.
//   - Disabling clears the path; enabling re-seats the agent where its object stands.
//   - Without nav-mesh under it (setOnNavMesh(false), for tests; on a blocked cell or off
//     the shown surface's grid), or while disabled, setDestination fails with an error
//     line and nothing moves.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"

namespace engine {

class NavAgent : public Component {
public:
    static constexpr float kArriveEpsilon = 1e-3f;

    float speed = 3.5f;
    float stoppingDistance = 0;
    float angularSpeed = 120;
    float acceleration = 8;
    bool updateRotation = false;

    bool setDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    void resetPath();
    // Distance left to the destination (0 without a path).
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }
    void setVelocity(Vector3 v) { velocity_ = v; }
    bool isOnNavMesh() const;
    // Waypoints still to walk, the next one first (the destination last).
    const std::vector<Vector3>& waypoints() const;
    void setOnNavMesh(bool on) { onNavMesh_ = on; }
    // Places the agent (and its object) at once; the path clears.
    bool warp(Vector3 position);
    // Where the agent was seated by the last enable or warp.
    Vector3 seatedAt() const { return seat_; }

    void onEnable() override;
    void onDisable() override;
    void update() override;
    const FieldList* templateFields() const override;

private:
    std::vector<Vector3> waypoints_;
    size_t next_ = 0;  // index of the waypoint walked to
    mutable std::vector<Vector3> left_;
    Vector3 destination_;
    Vector3 velocity_;
    Vector3 seat_;
    int64_t pathFrame_ = 0;
    bool hasPath_ = false;
    bool onNavMesh_ = true;
};

}  // namespace engine
