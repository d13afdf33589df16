#pragma once
// Rays, axis-aligned bounds and the closest-point helpers behind contacts and ray casts.
#include "platform/engine/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};  // unit length
    Ray() = default;
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

struct Bounds {
    Vector3 min, max;
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
               max.z >= o.min.z;
    }
    bool contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
};

namespace geom {

// Closest point of segment [a, b] to p, as the parameter in [0, 1].
float closestOnSegment(Vector3 a, Vector3 b, Vector3 p);
// Squared distance between segments [p1, q1] and [p2, q2].
float segmentSegmentDistSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2);
// Squared distance from p to the box centred at the origin with these half extents.
float pointBoxDistSq(Vector3 p, Vector3 half);
// Squared distance from segment [a, b] to the box centred at the origin (box space).
float segmentBoxDistSq(Vector3 a, Vector3 b, Vector3 half);

// Ray hits. Each returns true with the entry distance and the surface normal; a ray
// starting inside the shape reports no hit.
bool raySphere(const Ray& r, Vector3 c, float radius, float& t, Vector3& normal);
bool rayCapsule(const Ray& r, Vector3 a, Vector3 b, float radius, float& t, Vector3& normal);
// Box in box space: ray already transformed; normal in box space.
bool rayBox(const Ray& r, Vector3 half, float& t, Vector3& normal);

}  // namespace geom
}  // namespace engine
