/*
 * Measures distances between points, segments and boxes, and casts rays at spheres, capsules and
 * boxes. Distances come back squared, which saves a root when they are only compared. The ray
 * tests write t and normal only on a hit, and a ray that starts inside a shape misses it. Boxes
 * are centred on the origin with faces square to the axes, so points and rays must be in the box's
 * own space.
 */
#include "platform/engine/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::geom {

// Returns a fraction of the segment, not a point. From (0,0,0) to (4,0,0) with p at (1,3,0) it is
// 4 / 16 = 0.25; a segment without length gives 0, which avoids dividing by zero.
float closestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    if (len2 <= 1e-12f) return 0.0f;
    return Mathf::clamp01(Vector3::dot(p - a, ab) / len2);
}

float segmentSegmentDistSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::dot(d2, r);
    float s = 0, t = 0;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) return r.sqrMagnitude();
    if (a <= eps) {
        t = Mathf::clamp01(f / e);
    } else {
        float c = Vector3::dot(d1, r);
        if (e <= eps) {
            s = Mathf::clamp01(-c / a);
        } else {
            float b = Vector3::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have no single closest pair, so s starts at 0 and t is worked out
            // from it.
            s = denom > eps ? Mathf::clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the segment it is pinned to that end and s is solved again for the
            // fixed point; keeping the old s could give too large a distance.
            if (t < 0) {
                t = 0;
                s = Mathf::clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Mathf::clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

// Only the part outside the box counts on each axis: with half sizes of 1, the point (3,0,0) gives
// 2 * 2 = 4, and a point inside gives 0.
float pointBoxDistSq(Vector3 p, Vector3 half) {
    auto axis = [](float v, float h) {
        float d = std::fabs(v) - h;
        return d > 0 ? d * d : 0.0f;
    };
    return axis(p.x, half.x) + axis(p.y, half.y) + axis(p.z, half.z);
}

float segmentBoxDistSq(Vector3 a, Vector3 b, Vector3 half) {
    // The distance to a convex set is convex along a segment: ternary search.
    float lo = 0, hi = 1;
    Vector3 d = b - a;
    if (d.sqrMagnitude() <= 1e-12f) return pointBoxDistSq(a, half);
    // Each pass keeps two thirds of the range, so the width limit is reached after about 29
    // passes; the count is an upper bound.
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        float f1 = pointBoxDistSq(a + d * m1, half), f2 = pointBoxDistSq(a + d * m2, half);
        if (f1 <= 0 || f2 <= 0) return 0;
        if (f1 < f2)
            hi = m2;
        else
            lo = m1;
    }
    // The ends are measured too, because the midpoint only approaches them when the minimum lies
    // at an end.
    return std::min({pointBoxDistSq(a + d * ((lo + hi) * 0.5f), half), pointBoxDistSq(a, half), pointBoxDistSq(b, half)});
}

// The direction must have unit length, as the quadratic leaves out its squared length. From
// (0,0,-5) along +z at a unit sphere on the origin, cc = 24, b = -5 and disc = 1, so t = 4.
bool raySphere(const Ray& r, Vector3 c, float radius, float& t, Vector3& normal) {
    Vector3 m = r.origin - c;
    float cc = m.sqrMagnitude() - radius * radius;
    if (cc <= 0) return false;  // inside
    float b = Vector3::dot(m, r.direction);
    if (b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    normal = (r.getPoint(t) - c).normalized();
    return true;
}

bool rayCapsule(const Ray& r, Vector3 a, Vector3 b, float radius, float& t, Vector3& normal) {
    Vector3 ab = b - a;
    float len = ab.magnitude();
    if (len <= 1e-6f) return raySphere(r, a, radius, t, normal);
    Vector3 u = ab / len;
    Vector3 o = r.origin;
    float s0 = closestOnSegment(a, b, o);
    if ((a + ab * s0 - o).sqrMagnitude() <= radius * radius) return false;  // inside
    float best = std::numeric_limits<float>::infinity();
    Vector3 bestN;
    float tt;
    Vector3 n;
    // The nearest hit wins, so a cap sphere's surface hidden within the cylinder loses to the
    // side, which the ray meets earlier.
    if (raySphere(r, a, radius, tt, n) && tt < best) best = tt, bestN = n;
    if (raySphere(r, b, radius, tt, n) && tt < best) best = tt, bestN = n;
    // Cylinder side.
    Vector3 m = o - a;
    // Removing the part along the axis turns the side into a circle test in the plane across it.
    Vector3 mp = m - u * Vector3::dot(m, u);
    Vector3 dp = r.direction - u * Vector3::dot(r.direction, u);
    float qa = dp.sqrMagnitude(), qb = 2 * Vector3::dot(mp, dp), qc = mp.sqrMagnitude() - radius * radius;
    // A ray parallel to the axis can only hit the caps.
    if (qa > 1e-12f) {
        float disc = qb * qb - 4 * qa * qc;
        if (disc >= 0) {
            float tc = (-qb - std::sqrt(disc)) / (2 * qa);
            if (tc >= 0) {
                float s = Vector3::dot(m, u) + tc * Vector3::dot(r.direction, u);
                // The side is solved as an endless cylinder, so hits beyond either end of the axis
                // are dropped and left to the caps.
                if (s >= 0 && s <= len && tc < best) {
                    best = tc;
                    Vector3 p = r.getPoint(tc);
                    bestN = (p - (a + u * s)).normalized();
                }
            }
        }
    }
    if (!std::isfinite(best)) return false;
    t = best;
    normal = bestN;
    return true;
}

bool rayBox(const Ray& r, Vector3 half, float& t, Vector3& normal) {
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 1;
    const float o[3] = {r.origin.x, r.origin.y, r.origin.z};
    const float d[3] = {r.direction.x, r.direction.y, r.direction.z};
    const float h[3] = {half.x, half.y, half.z};
    // Each axis gives the stretch of the ray between two opposite faces. The ray hits where the
    // latest entry comes no later than the earliest exit, and the axis of that entry gives the
    // normal.
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        float s = -1;
        // A ray going the negative way enters through the positive face. From x = 5 along -x with
        // half size 1, the values 6 and 4 swap, so entry is at 4 with normal +x.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0) return false;  // parallel everywhere inside, or starting inside
    t = tmin;
    normal = {axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
    return true;
}

}  // namespace engine::geom
