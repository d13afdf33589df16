/*
 * Keeps the parent and child links of scene objects and converts between local and world
 * placement. Only local values are stored: world values are worked out on each call along the
 * parent chain, and world setters convert into the parent's space before storing. Link changes are
 * reported to the host through treeChanged, and placement writes take a new stamp through touch.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"

namespace engine {
namespace {
// A scale of zero cannot be undone; the result is then 0 instead of infinity or NaN.
float safeDiv(float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; }
}  // namespace

void Transform::detachFromParent() {
    if (!parent_) return;
    // A child is listed once; the latest attached are the likeliest to leave, so the search
    // starts from the end.
    auto& sib = parent_->children_;
    auto it = std::find(sib.rbegin(), sib.rend(), this);
    // base() of a reverse iterator points one past its element, so stepping on once first gives
    // the forward iterator of the element itself.
    if (it != sib.rend()) sib.erase(std::next(it).base());
    parent_ = nullptr;
    owner_->host()->treeChanged();
    touch();
    owner_->refreshHierarchyActive();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starting at the new parent itself also rejects making an object its own parent.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // no cycles
    // The world pose is read before the move, and only when it is kept.
    Vector3 wp, ws;
    Quaternion wr;
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    bool wasActive = owner_->activeInHierarchy();
    // The enabled list serves only an object that goes inactive, which an active new parent (or none) rules out.
    const bool staysActive = wasActive && (!parent || parent->owner_->activeInHierarchy());
    auto enabled = staysActive ? std::vector<Ref<Component>>{} : owner_->beforeParentChange();
    detachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    owner_->host()->treeChanged();
    owner_->refreshHierarchyActive();
    if (worldPositionStays) {
        // Must follow the new link, since both setters convert into the space of the current
        // parent.
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // Per axis: world scale 2 under a parent of scale 4 gives local scale 0.5.
        localScale_ = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    // Needed even when the pose is not kept, because a new parent alone changes the world
    // transform.
    touch();
    owner_->afterParentChange(wasActive, enabled);
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index applies to the list without this child: in a, b, c, moving a to 1 gives b, a, c.
// Values out of range are clamped.
void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    owner_->host()->treeChanged();
}

void Transform::setAsLastSibling() {
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Descends one name per step, taking the first child that matches. An empty path gives this
// transform, and a trailing slash is ignored.
Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Applies scale, rotation, then offset at each level, from this transform outward. Unrotated, with
// scale 2 and position 3, local 1 becomes 5.
Vector3 Transform::transformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_) p = t->localPosition_ + t->localRotation_ * Vector3::scale(t->localScale_, p);
    return p;
}

// Undoes transformPoint in reverse, outermost ancestor first: in the same example 5 - 3 = 2, and 2
// / 2 = 1. An axis with zero scale yields 0.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Vector3 q = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vector3 r = Quaternion::inverse(localRotation_) * (q - localPosition_);
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

// The local position is already expressed in the parent's space, so the parent converts it.
Vector3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    touch();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(Quaternion world) {
    localRotation_ = (parent_ ? Quaternion::inverse(parent_->rotation()) * world : world).normalized();
    touch();
}

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // A point at the same place gives no direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(dir, worldUp));
}

void Transform::translate(Vector3 delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(Vector3 eulerDelta, bool worldSpace) {
    Quaternion q = Quaternion::euler(eulerDelta);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

}  // namespace engine
