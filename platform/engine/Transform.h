#pragma once
// Position, rotation and scale of a scene object and its place in the hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    // Direct path of child names, "a/b/c"; null when absent.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform* other) const;
    Transform* root();

    // Local state
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::euler(e);
        touch();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        touch();
    }

    // World state
    Vector3 position() const;
    void setPosition(Vector3 world);
    Quaternion rotation() const;
    void setRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }
    Vector3 lossyScale() const;
    void setPositionAndRotation(Vector3 p, Quaternion q) {
        setPosition(p);
        setRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return Quaternion::inverse(rotation()) * world; }

    // Turns the forward axis toward the point.
    void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void translate(Vector3 delta, bool worldSpace = false);
    void rotate(Vector3 eulerDelta, bool worldSpace = false);

    // Change stamps for what is derived from the world transform. Every write of a local
    // position, rotation, scale or of the parent takes the next value of one counter that
    // all transforms share. Something made from the world transform keeps the counter's
    // value of that moment, and is stale once this transform or an ancestor changed after
    // it (the walk to the root compares one number per level). The counter only grows,
    // and is never reset: a reset could make an old value look fresh.
    static uint64_t changeCounter() { return changes_; }
    bool changedSince(uint64_t stamp) const {
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changed_ > stamp) return true;
        return false;
    }

private:
    friend class GameObject;
    friend class Host;
    void detachFromParent();
    void touch() { changed_ = ++changes_; }

    inline static uint64_t changes_ = 0;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    uint64_t changed_ = 0;
};

}  // namespace engine
