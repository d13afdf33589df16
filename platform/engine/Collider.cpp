/*
 * Builds the world shapes of colliders and tests them against each other and against rays. Each
 * kind's worldShape turns its transform and local values into a box or a capsule with bounds;
 * remakeShape stores that result for cachedWorldShape, which raycast and overlaps read. Overlap
 * tests compare the bounds first, then pick a routine by shape kind. Keeping a shape depends on
 * the constructor having named the kind's own values through keepShapeWith.
 */
#include "platform/engine/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

Vector3 absV(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float comp(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Bounds capsuleBounds(Vector3 a, Vector3 b, float r) {
    Vector3 rr{r, r, r};
    return {Vector3{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)} - rr,
            Vector3{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)} + rr};
}

// Compares squared lengths, so segments up to about 1e-6 long count as points.
bool isPoint(Vector3 a, Vector3 b) { return (b - a).sqrMagnitude() <= 1e-12f; }

// Gives p in the box's own frame, where the box is centred on the origin and aligned to the axes.
// The dot products are true coordinates only because the box's axes are unit length and
// perpendicular.
Vector3 toBox(const WorldShape& box, Vector3 p) {
    Vector3 d = p - box.center;
    return {Vector3::dot(d, box.axes[0]), Vector3::dot(d, box.axes[1]), Vector3::dot(d, box.axes[2])};
}

// Separating axis test: the boxes are apart exactly when their projections leave a gap on one of
// 15 axes, three face normals of each box and nine cross products of their edges. The first gap
// found ends the test, and boxes that just touch overlap.
[[gnu::noinline]] bool boxBox(const WorldShape& A, const WorldShape& B) {
    float R[3][3], AR[3][3];
    const float ea[3] = {A.half.x, A.half.y, A.half.z}, eb[3] = {B.half.x, B.half.y, B.half.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vector3::dot(A.axes[i], B.axes[j]);
            // When two edges are nearly parallel their cross product is almost zero and both sides
            // of the test shrink to rounding noise. The small addition keeps that noise from
            // passing for a gap.
            AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vector3 tw = B.center - A.center;
    const float t[3] = {Vector3::dot(tw, A.axes[0]), Vector3::dot(tw, A.axes[1]), Vector3::dot(tw, A.axes[2])};
    // A's face normals. Two aligned unit cubes 1.2 apart along x give 1.2 > 0.5 + 0.5, a gap.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ea[i] + eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2]) return false;
    // B's face normals, with the centre offset turned from A's frame into B's through R.
    for (int j = 0; j < 3; ++j)
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ea[0] * AR[0][j] + ea[1] * AR[1][j] + ea[2] * AR[2][j] + eb[j])
            return false;
    // Cross products of A's edge i with B's edge j. Written in A's frame, each needs only entries
    // of R, so no cross product is computed.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AR[i2][j] + ea[i2] * AR[i1][j];
            float rb = eb[j1] * AR[i][j2] + eb[j2] * AR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// In the box's frame the test becomes the distance from a segment to an aligned box, compared
// squared to avoid a root.
[[gnu::noinline]] bool capsuleBox(const WorldShape& cap, const WorldShape& box) {
    return geom::segmentBoxDistSq(toBox(box, cap.a), toBox(box, cap.b), box.half) <= cap.radius * cap.radius;
}

}  // namespace

// The cheap bounds test comes first and spares distant pairs the exact one.
bool shapesOverlap(const WorldShape& s, const WorldShape& t) { return s.bounds.intersects(t.bounds) && boundsMetOverlap(s, t); }

bool boundsMetOverlap(const WorldShape& s, const WorldShape& t) {
    if (s.box && t.box) return boxBox(s, t);
    // Exactly one is a box here, so the conditionals put the capsule first whichever way round the
    // pair came.
    if (s.box || t.box) return capsuleBox(s.box ? t : s, s.box ? s : t);
    float r = s.radius + t.radius;
    // Two spheres: the first case of segmentSegmentDistSq, with the same sums, in line.
    if (s.point && t.point)
        return (s.a - t.a).sqrMagnitude() <= r * r;
    return geom::segmentSegmentDistSq(s.a, s.b, t.a, t.b) <= r * r;
}

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

void Collider::keepShapeWith(const void* first, uint32_t words) {
    const auto at = reinterpret_cast<const char*>(first) - reinterpret_cast<const char*>(this);
    // The center takes three of the six kept words, so a kind may name at most three of its own. A
    // refused call leaves keeps_ false, and the shape is then made at every call.
    if (at < 0 || words + 3 > kMaxShapeWords) return;
    ownOffset_ = static_cast<uint32_t>(at);
    ownWords_ = words;
    keeps_ = true;
}

namespace {
template <class T>
bool sameBits(const T& l, const T& r) {
    return std::memcmp(&l, &r, sizeof(T)) == 0;
}
// Bit for bit (the padding left out): a shape made again the same is no move.
bool sameShape(const WorldShape& l, const WorldShape& r) {
    return l.box == r.box && sameBits(l.a, r.a) && sameBits(l.b, r.b) && sameBits(l.radius, r.radius) &&
           sameBits(l.center, r.center) && sameBits(l.axes, r.axes) && sameBits(l.half, r.half) &&
           sameBits(l.bounds, r.bounds);
}
}  // namespace

const WorldShape& Collider::remakeShape() const {
    // Read before the shape is built, so a transform change made after this point is not hidden by
    // the stamp.
    shapeStamp_ = Transform::changeCounter();
    WorldShape made = worldShape();
    // The count grows only when the shape is not the one kept (a transform written with
    // the same values, a turn of a sphere).
    if (!shapeKept_ || !sameShape(made, shape_)) {
        shape_ = made;
        ++shapeBuilds_;
    }
    // Refreshed even when the shape came out the same, or the next sameShapeValues would fail
    // again on the old values.
    readShapeValues(shapeValues_);
    // Stays false for a kind that named no values, so each of its calls lands here and counts as a
    // build.
    shapeKept_ = keeps_;
    return shape_;
}

bool Collider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const WorldShape& s = cachedWorldShape();
    float t = 0;
    Vector3 n;
    bool ok;
    if (s.box) {
        // The ray is turned into the box's frame. Rotation and translation keep lengths, so the t
        // found there also holds for the world ray; only the normal has to be turned back.
        Ray local(toBox(s, ray.origin), Vector3{Vector3::dot(ray.direction, s.axes[0]),
                                                Vector3::dot(ray.direction, s.axes[1]),
                                                Vector3::dot(ray.direction, s.axes[2])});
        ok = geom::rayBox(local, s.half, t, n);
        if (ok) n = s.axes[0] * n.x + s.axes[1] * n.y + s.axes[2] * n.z;
    } else {
        ok = geom::rayCapsule(ray, s.a, s.b, s.radius, t, n);
    }
    // hit is written only past this point, so a miss leaves the caller's value untouched.
    if (!ok || t > maxDistance) return false;
    hit.collider = Ref<Collider>(const_cast<Collider*>(this));
    hit.distance = t;
    hit.point = ray.getPoint(t);
    hit.normal = n;
    return true;
}

// Enrolls at each enable and takes the id returned, which marks the collider as a new participant
// in the contact pass.
void Collider::onEnable() { contactId_ = Physics::of(*gameObject()->host()).enroll(this); }

const FieldList& Collider::baseFields() {
    static const FieldList f{field("isTrigger", &Collider::isTrigger), field("center", &Collider::center)};
    return f;
}

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    WorldShape s;
    s.box = true;
    s.center = t.transformPoint(center);
    Quaternion q = t.rotation();
    s.axes[0] = q * Vector3::right();
    s.axes[1] = q * Vector3::up();
    s.axes[2] = q * Vector3::forward();
    // Absolute values keep the half extents non-negative under a mirrored scale or a negative
    // size.
    s.half = Vector3::scale(absV(size), absV(t.lossyScale())) * 0.5f;
    // Half extents of the aligned box around the turned one: each world axis sums the reach of all
    // three box axes. A unit cube turned 45 degrees about y reaches 0.707 * 0.5 + 0.707 * 0.5,
    // about 0.707, along x.
    Vector3 e{std::fabs(s.axes[0].x) * s.half.x + std::fabs(s.axes[1].x) * s.half.y + std::fabs(s.axes[2].x) * s.half.z,
              std::fabs(s.axes[0].y) * s.half.x + std::fabs(s.axes[1].y) * s.half.y + std::fabs(s.axes[2].y) * s.half.z,
              std::fabs(s.axes[0].z) * s.half.x + std::fabs(s.axes[1].z) * s.half.y + std::fabs(s.axes[2].z) * s.half.z};
    s.bounds = {s.center - e, s.center + e};
    return s;
}

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    Vector3 sc = absV(t.lossyScale());
    WorldShape s;
    s.a = s.b = s.center = t.transformPoint(center);
    // The largest scale component applies, so under uneven scale the volume stays a sphere.
    s.radius = std::fabs(radius) * std::max({sc.x, sc.y, sc.z});
    s.point = isPoint(s.a, s.b);
    s.bounds = capsuleBounds(s.a, s.b, s.radius);
    return s;
}

BoxCollider::BoxCollider() { keepShapeWith(&size, 3); }

SphereCollider::SphereCollider() { keepShapeWith(&radius, 1); }

// The height includes both round caps, so the segment is what remains after taking them off. At
// scale 1, radius 0.5 and height 2 give a half segment of 1 - 0.5 = 0.5; height 0.8 would give
// -0.1, which is held at 0 and leaves a sphere. An out-of-range direction is clamped to the
// nearest axis.
WorldShape capsuleShape(const Transform& t, Vector3 center, float radius, float height, int direction) {
    int dir = std::clamp(direction, 0, 2);
    Vector3 sc = absV(t.lossyScale());
    float axisScale = comp(sc, dir);
    // The radius follows the larger scale of the two axes across the capsule; the scale along it
    // affects only the height.
    float radiusScale = std::max(comp(sc, (dir + 1) % 3), comp(sc, (dir + 2) % 3));
    WorldShape s;
    s.center = t.transformPoint(center);
    s.radius = std::fabs(radius) * radiusScale;
    float halfSeg = std::max(0.0f, std::fabs(height) * axisScale * 0.5f - s.radius);
    Vector3 unit{dir == 0 ? 1.0f : 0.0f, dir == 1 ? 1.0f : 0.0f, dir == 2 ? 1.0f : 0.0f};
    Vector3 axis = t.rotation() * unit;
    s.a = s.center - axis * halfSeg;
    s.b = s.center + axis * halfSeg;
    s.point = isPoint(s.a, s.b);
    s.bounds = capsuleBounds(s.a, s.b, s.radius);
    return s;
}

WorldShape CapsuleCollider::worldShape() const { return capsuleShape(transform(), center, radius, height, direction); }

CapsuleCollider::CapsuleCollider() {
    // radius, height and direction, where they follow each other (else never kept).
    static_assert(sizeof(radius) == 4 && sizeof(height) == 4 && sizeof(direction) == 4);
    // A distance of 8 bytes means two 4-byte fields with no gap, so the three values can be copied
    // and compared as one block.
    if (reinterpret_cast<const char*>(&direction) - reinterpret_cast<const char*>(&radius) == 8)
        keepShapeWith(&radius, 3);
}

const FieldList* BoxCollider::templateFields() const {
    static const FieldList f{Collider::baseFields(), {field("size", &BoxCollider::size)}};
    return &f;
}
const FieldList* SphereCollider::templateFields() const {
    static const FieldList f{Collider::baseFields(), {field("radius", &SphereCollider::radius)}};
    return &f;
}
const FieldList* CapsuleCollider::templateFields() const {
    static const FieldList f{Collider::baseFields(),
                             {field("radius", &CapsuleCollider::radius), field("height", &CapsuleCollider::height),
                              field("direction", &CapsuleCollider::direction)}};
    return &f;
}

ENGINE_REGISTER_COMPONENT(BoxCollider);
ENGINE_REGISTER_COMPONENT(SphereCollider);
ENGINE_REGISTER_COMPONENT(CapsuleCollider);

}  // namespace engine
