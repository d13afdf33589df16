#pragma once
// Cameras and lights. Cameras look along their object's forward (+z), y up, and map the
// whole screen (Screen::width x Screen::height pixels, origin bottom-left). Screen
// points carry the distance in front of the camera as z. Camera scale is ignored.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldExtras.h"
#include "platform/engine/Geometry.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int cullingMask = -1;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

    // The first enabled camera on an active object tagged "MainCamera"; null when none.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Vector3 forward() const;
    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Ray screenPointToRay(Vector3 screen) const;

    void onEnable() override;
    const FieldList* templateFields() const override;
};

enum class LightType { Spot, Directional, Point, Area };
template <>
struct EnumNames<LightType> {
    static constexpr std::array names{"Spot", "Directional", "Point", "Area"};
};
template <>
struct FieldTraits<LightType> : EnumFieldTraits<LightType> {};

enum class LightShadows { None, Hard, Soft };
template <>
struct EnumNames<LightShadows> {
    static constexpr std::array names{"None", "Hard", "Soft"};
};
template <>
struct FieldTraits<LightShadows> : EnumFieldTraits<LightShadows> {};

// Template fields: "lightType" (the component's "type" names its class), color,
// intensity, range, spotAngle, shadows, cullingMask.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::None;
    int cullingMask = -1;

    const FieldList* templateFields() const override;
};

}  // namespace engine
