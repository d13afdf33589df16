#pragma once
// UI services: screen centre, curved tween paths, touch registration, hit test,
// world-to-UI conversion and drawing a UI node into a texture.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Node.h"

// One per touch registration, reused for every event of its node. The b... flags are
// true only during the call for their event; bTouch from a touch begin until its release
// has been reported.
struct MavTouchEventContext {
    bool bBegin = false;
    bool bMove = false;
    bool bCancel = false;
    bool bEnd = false;
    bool bClick = false;
    engine::Vector2 curPos;
    engine::Vector2 startPos;
    bool bTouch = false;
};
using MavTouchCallback = std::function<void(MavTouchEventContext&)>;

struct ToolsUI {
    static constexpr int kPaintingRequester = 1024;
    static constexpr float kRandomAngleRange = 628.31854f;

    // (root width / 2, root height / 2)
    static engine::Vector2 stageCenter();
    static engine::Vector2 getOffsetCenter(float offsetX, float offsetY);

    // A curved tween through a random control point: D = distance(from, to) x radiusRate,
    // a = r / 100 with r drawn from [0, 628.31854), control (D cos a, D, lerp(from.z, to.z,
    // radiusRate)).
    static tween::TweenPtr createBezier(float time, engine::Vector3 from, engine::Vector3 to,
                                        std::function<void(engine::Vector3)> setter, float radiusRate,
                                        int pathCount);
    // A float tween 0 -> 1 over `time` whose steps call setter with lerpPath of the
    // quadratic curve sampled at t = 1/pathCount .. 1 (the start point is not sampled).
    static tween::TweenPtr createBezier(float time, engine::Vector3 start, engine::Vector3 ctrl, engine::Vector3 end,
                                        std::function<void(engine::Vector3)> setter, int pathCount);
    // Position at fraction t (clamped) along a polyline; (0, 0, 0) for an empty path.
    static engine::Vector3 lerpPath(const std::vector<engine::Vector3>& path, float t);

    // Replaces the node's click, touch-begin, move and end listeners by one each that
    // fill the registration's context and call back (a touch begin captures the touch).
    static void registerTouch(ui::Node* node, MavTouchCallback callback);
    // The node's rectangle (pivot-adjusted, edges included) contains the stage position;
    // the node's own scale and rotation are not taken into account.
    static bool isContainGPosKev(const ui::Node* node, engine::Vector2 gPos);

    // Screen point with y counted from the top; (0, 0, 0) without a camera.
    static engine::Vector3 worldToUIScreenPoint(engine::Vector3 worldPos, const engine::Camera* camera);
    // The position in design units of a 720 x 1280 layout centred in the root.
    static engine::Vector2 worldToKevPos(engine::Vector3 worldPos);

    // Captures the node into a new texture over two frames, on a routine of the
    // persistent entry component (routineHost); without one, callback(null) at once.
    using TextureCallback = std::function<void(std::shared_ptr<engine::Texture2D>)>;
    static void drawToTexture(ui::Node* obj, float scale, TextureCallback callback);
    // The persistent entry component, installed by the entry component when it starts.
    static inline std::function<engine::Component*()> routineHost;

    static void reset();
};
