/*
 * Converts points between world, viewport and screen space, and keeps a per-host list of cameras.
 * A world point first goes into the camera's local frame, then is divided by the half extents of
 * the view at its depth, and last is scaled by the screen size; the way back undoes these steps in
 * reverse. Cameras join the list in onEnable(), and allCameras() filters it on each call.
 */
#include "platform/engine/Camera.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Template.h"

namespace engine {
namespace {
// Cameras of a host in the order they were first enabled.
struct CameraList : Service {
    // Ref tests false once its camera is gone, which lets the list outlive its entries.
    std::vector<Ref<Camera>> cameras;
};

// Undoes toWorld(): subtract the position first, then apply the inverse rotation.
Vector3 toLocal(const Camera& c, Vector3 world) {
    const Transform& t = c.transform();
    return Quaternion::inverse(t.rotation()) * (world - t.position());
}
Vector3 toWorld(const Camera& c, Vector3 local) {
    const Transform& t = c.transform();
    return t.position() + t.rotation() * local;
}
}  // namespace

Camera* Camera::main() {
    for (auto* c : allCameras())
        if (c->gameObject()->compareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Host* h = Host::current();
    if (!h) return out;
    auto* list = h->findService<CameraList>();
    if (!list) return out;
    auto& v = list->cameras;
    // Dead entries are dropped here, on reading. Disabled cameras stay listed and are merely
    // skipped below.
    std::erase_if(v, [](const Ref<Camera>& r) { return !r; });
    for (auto& r : v)
        if (r->isActiveAndEnabled()) out.push_back(r.get());
    return out;
}

void Camera::onEnable() {
    auto& v = gameObject()->host()->service<CameraList>().cameras;
    // A camera enabled again keeps its first place, so main() does not change its choice through
    // re-enabling.
    for (auto& r : v)
        if (r.get() == this) return;
    v.emplace_back(this);
}

// The cast keeps the division in floating point: 1920 by 1080 gives about 1.78. A zero height
// gives 1.
float Camera::aspect() const { return Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 1; }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
Vector3 Camera::forward() const { return transform().forward(); }

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    Vector3 l = toLocal(*this, world);
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
        halfW = halfH * aspect();
    } else {
        // At the camera's own depth the perspective divide has no result, so the view centre is
        // returned.
        if (std::fabs(l.z) < 1e-7f) return {0.5f, 0.5f, l.z};
        float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        // With a field of view of 60 and z = 10, halfH is about 5.77, so a local y of 5.77 lands
        // at viewport y = 1. Behind the camera halfH is negative and mirrors x and y; callers must
        // check the sign of z.
        halfH = l.z * tanHalf;
        halfW = halfH * aspect();
    }
    return {l.x / halfW * 0.5f + 0.5f, l.y / halfH * 0.5f + 0.5f, l.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 v) const {
    // For a perspective camera v.z sets the view size, so z = 0 maps every viewport point to the
    // camera position.
    float halfH = orthographic ? orthographicSize : v.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float halfW = halfH * aspect();
    return toWorld(*this, {(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z});
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    Vector3 v = worldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::screenToWorldPoint(Vector3 s) const {
    // At least 1, so that an empty screen does not divide by zero.
    float w = static_cast<float>(std::max(1, pixelWidth())), h = static_cast<float>(std::max(1, pixelHeight()));
    return viewportToWorldPoint({s.x / w, s.y / h, s.z});
}

Ray Camera::screenPointToRay(Vector3 s) const {
    Vector3 onNear = screenToWorldPoint({s.x, s.y, nearClipPlane});
    if (orthographic) return Ray(onNear, forward());
    // Perspective rays fan out from the camera through the near plane point, while orthographic
    // ones above all run parallel to forward(). A perspective camera needs a nonzero nearClipPlane
    // here, or the two points coincide and give no direction.
    return Ray(onNear, onNear - transform().position());
}

const FieldList* Camera::templateFields() const {
    static const FieldList f{field("fieldOfView", &Camera::fieldOfView),
                             field("orthographic", &Camera::orthographic),
                             field("orthographicSize", &Camera::orthographicSize),
                             field("nearClipPlane", &Camera::nearClipPlane),
                             field("farClipPlane", &Camera::farClipPlane),
                             field("depth", &Camera::depth),
                             field("cullingMask", &Camera::cullingMask),
                             field("backgroundColor", &Camera::backgroundColor)};
    return &f;
}

const FieldList* Light::templateFields() const {
    static const FieldList f{field("lightType", &Light::type),           field("color", &Light::color),
                             field("intensity", &Light::intensity), field("range", &Light::range),
                             field("spotAngle", &Light::spotAngle), field("shadows", &Light::shadows),
                             field("cullingMask", &Light::cullingMask)};
    return &f;
}

ENGINE_REGISTER_COMPONENT(Camera);
ENGINE_REGISTER_COMPONENT(Light);

}  // namespace engine
