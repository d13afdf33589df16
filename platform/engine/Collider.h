#pragma once
// Colliders: box, sphere and capsule volumes on scene objects, trigger or solid.
//
// Contacts are computed once per frame (the host's Contacts phase, see Physics.h) from
// world positions. A collider takes part while it is enabled and its object is active.
//   - A pair with at least one trigger gives onTriggerEnter / onTriggerStay (every later
//     frame while they overlap) / onTriggerExit; two solid colliders give
//     onCollisionEnter / onCollisionExit. Character controllers meet triggers and solid
//     colliders (a coin lying on the ground), never another controller.
//   - Each collider pair is its own contact: an object with two colliders entering a
//     volume enters twice.
//   - Callbacks go to every live component of both objects (disabled components too),
//     each given the other collider; the collider registered first is served first.
//   - Colliders on the same object never touch each other; layers can be set apart with
//     Physics::ignoreLayerCollision.
//   - Disabling a collider, deactivating its object or destroying it while inside a
//     volume sends NO exit: the pair is dropped silently. Enabled again inside, the
//     collider is a new participant and gets a fresh enter.
//
// A collider keeps its world shape between frames (cachedWorldShape) and makes it again
// only when its transform or an ancestor changed (Transform's change stamps) or one of its
// own shape values (center, size, radius, height, direction) differs from the kept ones.
// The values are compared bit for bit at each call, so a field written directly, by a
// template or during a contact callback is seen as well as one written between frames.
#include <cstdint>
#include <cstring>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Geometry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace engine {

// A collider's volume in world space: a capsule (segment a-b swept by radius; a sphere
// when a == b) or an oriented box.
struct WorldShape {
    bool box = false;
    Vector3 a, b;
    float radius = 0;
    bool point = false;  // a capsule whose segment is a point (within 1e-12 squared): a sphere
    Vector3 center;
    Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 half;
    Bounds bounds;
};

bool shapesOverlap(const WorldShape& s, const WorldShape& t);
// The same for two shapes whose bounds are known to meet.
bool boundsMetOverlap(const WorldShape& s, const WorldShape& t);

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Transform* transform() const;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center;  // local offset of the volume

    // Made from the transform and the shape values at each call.
    virtual WorldShape worldShape() const = 0;
    // The same shape, kept from the last call while nothing it is made from changed.
    const WorldShape& cachedWorldShape() const {
        const WorldShape* kept = keptShape(transform());
        return kept ? *kept : remakeShape();
    }
    Bounds bounds() const { return cachedWorldShape().bounds; }
    // Takes part in solid-solid contacts.
    virtual bool solidContacts() const { return true; }
    // A character controller: two of them never meet each other.
    virtual bool isController() const { return false; }
    // Hit of the ray within maxDistance; false when missed or starting inside.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;
    bool overlaps(const Collider& other) const {
        return shapesOverlap(cachedWorldShape(), other.cachedWorldShape());
    }
    // Identity of this collider in the contact pass; renewed at every enable.
    uint32_t contactId() const { return contactId_; }

    void onEnable() override;
    static const FieldList& baseFields();

protected:
    // The kind's own shape values (those after the center) are `words` consecutive 32-bit
    // fields starting at `first`, a member of this collider; each kind names them in its
    // constructor. A kind that names none is never kept: its shape is made again at every
    // call.
    void keepShapeWith(const void* first, uint32_t words);

private:
    friend class Physics;
    static constexpr uint32_t kMaxShapeWords = 6;
    // The center's and the kind's own values' bits (the words past them 0).
    void readShapeValues(uint32_t (&out)[kMaxShapeWords]) const {
        std::memset(out, 0, sizeof out);
        std::memcpy(out, &center, sizeof(uint32_t) * 3);
        const char* own = reinterpret_cast<const char*>(this) + ownOffset_;
        switch (ownWords_) {
            case 1: std::memcpy(out + 3, own, sizeof(uint32_t)); break;
            case 2: std::memcpy(out + 3, own, sizeof(uint32_t) * 2); break;
            case 3: std::memcpy(out + 3, own, sizeof(uint32_t) * 3); break;
            default: break;
        }
    }
    // Whether the center's and the kind's own values have the bits they were kept with.
    bool sameShapeValues() const {
        if (std::memcmp(&center, shapeValues_, sizeof(uint32_t) * 3) != 0) return false;
        const char* own = reinterpret_cast<const char*>(this) + ownOffset_;
        switch (ownWords_) {
            case 1: return std::memcmp(own, shapeValues_ + 3, sizeof(uint32_t)) == 0;
            case 2: return std::memcmp(own, shapeValues_ + 3, sizeof(uint32_t) * 2) == 0;
            case 3: return std::memcmp(own, shapeValues_ + 3, sizeof(uint32_t) * 3) == 0;
            default: return true;
        }
    }
    // The kept shape while nothing it is made from changed (t is this collider's
    // transform), else null.
    const WorldShape* keptShape(const Transform& t) const {
        if (!shapeKept_ || t.changedSince(shapeStamp_) || !sameShapeValues()) return nullptr;
        return &shape_;
    }
    const WorldShape& remakeShape() const;

    uint32_t contactId_ = 0;
    // Where the kind's own values are, from the start of the object, and how many.
    uint32_t ownOffset_ = 0;
    uint32_t ownWords_ = 0;
    bool keeps_ = false;
    // The kept shape, the values and the change stamp it was made from.
    mutable WorldShape shape_;
    mutable uint32_t shapeValues_[kMaxShapeWords] = {};
    mutable uint64_t shapeStamp_ = 0;
    mutable bool shapeKept_ = false;
    // Grows each time the kept shape is made again different: the contact pass reuses its
    // last sweep while no collider's count changed.
    mutable uint32_t shapeBuilds_ = 0;
    // The contact pass's delivery round in which this collider's object was seen to have
    // no component taking onTriggerStay (see Physics::deliver).
    uint64_t noStayTakerRound_ = 0;
};

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    BoxCollider();
    WorldShape worldShape() const override;
    const FieldList* templateFields() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    SphereCollider();
    WorldShape worldShape() const override;
    const FieldList* templateFields() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // axis of the capsule: 0 x, 1 y, 2 z
    CapsuleCollider();
    WorldShape worldShape() const override;
    const FieldList* templateFields() const override;
};

// Capsule in world space from a transform and local capsule values.
WorldShape capsuleShape(const Transform& t, Vector3 center, float radius, float height, int direction);

}  // namespace engine
