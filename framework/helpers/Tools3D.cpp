/*
 * Changes layers, finds objects by name and computes rotations, holding no state between calls.
 */
#include "framework/helpers/Tools3D.h"

#include <algorithm>
#include <cmath>

using engine::Quaternion;
using engine::Vector3;

void Tools3D::setAllLayer(engine::GameObject* go, int layer) {
    if (go) go->setLayerRecursively(layer);
}

engine::GameObject* Tools3D::findChild(engine::GameObject* root, std::string_view childName,
                                       bool bIgnoreUnVisibledObject) {
    if (!root) return nullptr;
    if (root->name() == childName && (!bIgnoreUnVisibledObject || root->activeSelf())) return root;
    // The flag goes down as false, so an inactive root can be passed over while an inactive
    // descendant still matches.
    for (int i = 0; i < root->childCount(); ++i)
        if (engine::GameObject* found = findChild(root->child(i), childName, false)) return found;
    return nullptr;
}

Quaternion Tools3D::createQuaternionFromTo(Vector3 from, Vector3 to, float) {
    float lf = from.magnitude(), lt = to.magnitude();
    // A vector of almost no length has no direction, and dividing by its length would blow up.
    if (lf < 1e-6f || lt < 1e-6f) return Quaternion::identity();
    Vector3 a = from / lf, b = to / lt;
    // Rounding can push the dot product slightly past 1, where acos returns NaN.
    float cosAngle = std::clamp(Vector3::dot(a, b), -1.0f, 1.0f);
    Vector3 axis = Vector3::cross(a, b);
    float axisLen = axis.magnitude();
    if (axisLen < 1e-6f) {
        if (cosAngle > 0) return Quaternion::identity();
        // Opposite: a half turn about any axis perpendicular to `from`.
        Vector3 helper = std::fabs(a.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        // The helper is chosen to be clearly non-parallel to a, so the product has length: a = (1,
        // 0, 0) takes (0, 1, 0) and gives (0, 0, 1).
        Vector3 perp = Vector3::cross(a, helper);
        return Quaternion::angleAxis(180.0f, perp / perp.magnitude());
    }
    // From (1, 0, 0) to (0, 1, 0) the cosine is 0, giving 90 degrees about (0, 0, 1).
    float deg = std::acos(cosAngle) * 180.0f / static_cast<float>(M_PI);
    return Quaternion::angleAxis(deg, axis / axisLen);
}
