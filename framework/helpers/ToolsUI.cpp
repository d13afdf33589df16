/*
 * Offers UI code curved tweens, touch callbacks, hit tests, world-to-layout conversion and node
 * capture. Curves are sampled into a point list once, and the tween then only interpolates along
 * it. Touch handlers of a node share one context and one callback, and the release handler uses
 * the hit test to tell an end from a cancel. Capture needs routineHost to be installed first,
 * since its routine runs on that component. The host and the missing-camera flag are the shared
 * state, and reset clears both.
 */
#include "framework/helpers/ToolsUI.h"

#include <cmath>

#include "framework/helpers/BezierUtil.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/StaticReset.h"
#include "platform/tween/Values.h"
#include "platform/ui/Root.h"
#include "platform/ui/Texture.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// worldToKevPos logs the missing main camera once per run.
bool warnedNoMainCamera = false;

// Hooks reset into the engine's static reset, after which a host must be installed again before
// drawToTexture can capture.
const bool kReset = engine::StaticReset::add("ToolsUI", [] { ToolsUI::reset(); });

// Puts the node into painting mode, waits a frame so that it can be painted, then sizes the result
// from the painting. The node is held by Ref because it may vanish during the wait; the callback
// then gets null.
engine::Routine captureRoutine(engine::Ref<ui::Node> node, float scale, ToolsUI::TextureCallback callback) {
    if (ui::Node* n = node.get()) n->enterPaintingMode(ToolsUI::kPaintingRequester, ui::Margin{}, scale);
    co_await engine::WaitFrame{};
    ui::Node* n = node.get();
    if (!n) {
        if (callback) callback(nullptr);
        co_return;
    }
    std::shared_ptr<ui::Texture> painted = n->paintingTexture();
    // Must name the same requester as the enter call, so that this request for painting mode is
    // the one given up.
    n->leavePaintingMode(ToolsUI::kPaintingRequester);
    // Without a painting the size comes from the node: width 200 at scale 0.5 gives 100.
    int w = painted ? painted->width() : static_cast<int>(n->width() * scale);
    int h = painted ? painted->height() : static_cast<int>(n->height() * scale);
    auto copy = std::make_shared<engine::Texture2D>(n->name(), w, h);
    if (callback) callback(copy);
}
}  // namespace

void ToolsUI::reset() {
    routineHost = nullptr;
    warnedNoMainCamera = false;
}

Vector2 ToolsUI::stageCenter() {
    const auto& root = ui::Root::inst();
    return {root.width() / 2, root.height() / 2};
}

Vector2 ToolsUI::getOffsetCenter(float offsetX, float offsetY) {
    Vector2 c = stageCenter();
    return {c.x + offsetX, c.y + offsetY};
}

tween::TweenPtr ToolsUI::createBezier(float time, Vector3 from, Vector3 to, std::function<void(Vector3)> setter,
                                      float radiusRate, int pathCount) {
    float d = Vector3::distance(from, to) * radiusRate;
    float r = engine::Random::range(0.0f, kRandomAngleRange);
    // Keeps r below the upper bound even if float rounding returns it; r / 100 then covers one
    // full turn in radians.
    if (r >= kRandomAngleRange) r = 0;  // the draw is half-open
    float a = r / 100;
    // With distance 100, radiusRate 0.5, r = 0 and z going from 0 to 10, the control point is (50,
    // 50, 5).
    Vector3 ctrl{d * std::cos(a), d, engine::Mathf::lerp(from.z, to.z, radiusRate)};
    return createBezier(time, from, ctrl, to, std::move(setter), pathCount);
}

tween::TweenPtr ToolsUI::createBezier(float time, Vector3 start, Vector3 ctrl, Vector3 end,
                                      std::function<void(Vector3)> setter, int pathCount) {
    auto points = BezierUtil::GetBezier2Path(start, ctrl, end, pathCount);
    // The points move into the closure, so the path lives as long as the tween's step function and
    // is not recomputed per step.
    return tween::value(0.0f, 1.0f, time, [points = std::move(points), setter = std::move(setter)](float v) {
        if (setter) setter(lerpPath(points, v));
    });
}

Vector3 ToolsUI::lerpPath(const std::vector<Vector3>& path, float t) {
    if (path.empty()) return {0, 0, 0};
    float v = engine::Mathf::clamp01(t);
    if (path.size() == 1 || v <= 0) return path.front();
    if (v >= 1) return path.back();
    // Five points and t = 0.6 give s = 2.4: the result lies 0.4 of the way from point 2 to point
    // 3. Progress is even per segment, not per distance.
    float s = v * static_cast<float>(path.size() - 1);
    auto a = static_cast<size_t>(std::floor(s));
    auto b = static_cast<size_t>(std::ceil(s));
    if (a == b) return path[a];
    return Vector3::lerpUnclamped(path[a], path[b], s - static_cast<float>(a));
}

void ToolsUI::registerTouch(ui::Node* node, MavTouchCallback callback) {
    (void)kReset;
    if (!node || node->isDisposed()) return;
    // The handlers own the context jointly, so startPos and bTouch set at touch begin are still
    // there for later moves and the release.
    auto ctx = std::make_shared<MavTouchEventContext>();
    // Registering again therefore replaces the earlier callback, but listeners that other code
    // added for these four events go too.
    for (auto t : {ui::EventType::Click, ui::EventType::TouchBegin, ui::EventType::TouchMove, ui::EventType::TouchEnd})
        node->clearListeners(t);
    engine::Ref<ui::Node> ref(node);
    // Shared so that the four handlers call the same function object, and any state it carries is
    // common to them.
    auto cb = std::make_shared<MavTouchCallback>(std::move(callback));
    auto call = [cb](MavTouchEventContext& c) {
        if (*cb) (*cb)(c);
    };
    node->onClick([ref, ctx, call](ui::EventContext& e) {
        if (!ref) return;
        ctx->curPos = e.inputEvent.position();
        ctx->bClick = true;
        call(*ctx);
        ctx->bClick = false;
    });
    node->on(ui::EventType::TouchBegin, [ref, ctx, call](ui::EventContext& e) {
        if (!ref) return;
        ctx->curPos = ctx->startPos = e.inputEvent.position();
        ctx->bBegin = true;
        ctx->bTouch = true;
        // Capturing keeps the touch with this node when the finger leaves it, which the cancel
        // case below depends on.
        e.captureTouch();
        call(*ctx);
        ctx->bBegin = false;
    });
    node->on(ui::EventType::TouchMove, [ref, ctx, call](ui::EventContext& e) {
        if (!ref) return;
        ctx->curPos = e.inputEvent.position();
        ctx->bMove = true;
        call(*ctx);
        ctx->bMove = false;
    });
    node->on(ui::EventType::TouchEnd, [ref, ctx, call](ui::EventContext& e) {
        ui::Node* n = ref.get();
        if (!n) return;
        ctx->curPos = e.inputEvent.position();
        // A release inside the rectangle counts as an end, one outside as a cancel.
        if (isContainGPosKev(n, ctx->curPos))
            ctx->bEnd = true;
        else
            ctx->bCancel = true;
        call(*ctx);
        // bTouch drops only after the call, so the callback still sees it as true during the
        // release.
        ctx->bEnd = ctx->bCancel = ctx->bTouch = false;
    });
}

bool ToolsUI::isContainGPosKev(const ui::Node* node, Vector2 gPos) {
    if (!node || node->isDisposed() || !node->displayObject()) return false;
    const auto& root = ui::Root::inst();
    float sx = root.scaleX(), sy = root.scaleY();
    // A zero scale would make the divisions below meaningless, so it counts as not contained.
    if (sx == 0 || sy == 0) return false;
    Vector2 p = node->globalPosition();
    // Both points are brought to root units first: stage x 300 at scale 2 is 150, and with width
    // 100 and pivot 0.5 the rectangle spans 100 to 200.
    float left = p.x / sx - node->width() * node->pivotX();
    float top = p.y / sy - node->height() * node->pivotY();
    float gx = gPos.x / sx, gy = gPos.y / sy;
    return left <= gx && gx <= left + node->width() && top <= gy && gy <= top + node->height();
}

Vector3 ToolsUI::worldToUIScreenPoint(Vector3 worldPos, const engine::Camera* camera) {
    if (!camera) return {0, 0, 0};
    Vector3 sp = camera->worldToScreenPoint(worldPos);
    // Screen y counts from the bottom and UI y from the top: on a screen 1000 high, 200 becomes
    // 800. The depth in z passes through.
    return {sp.x, static_cast<float>(engine::Screen::height()) - sp.y, sp.z};
}

Vector2 ToolsUI::worldToKevPos(Vector3 worldPos) {
    const engine::Camera* camera = engine::Camera::main();
    // Warned only once because callers may convert points every frame; the conversion still goes
    // on with (0, 0, 0).
    if (!camera && !warnedNoMainCamera) {
        warnedNoMainCamera = true;
        engine::Log::warning("ToolsUI.worldToKevPos: no camera is tagged \"MainCamera\"; world points are placed at the "
                             "screen's corner");
    }
    Vector3 p = worldToUIScreenPoint(worldPos, camera);
    const auto& root = ui::Root::inst();
    float sx = root.scaleX() == 0 ? 1 : root.scaleX();
    float sy = root.scaleY() == 0 ? 1 : root.scaleY();
    // Divides out the root scale, then shifts to the centred layout: with a root 800 wide at scale
    // 2, screen x 800 becomes 400 - 40 = 360, the middle of 720.
    return {p.x / sx - (root.width() - 720) / 2, p.y / sy - (root.height() - 1280) / 2};
}

void ToolsUI::drawToTexture(ui::Node* obj, float scale, TextureCallback callback) {
    // The host is asked for on each call, and a getter that returns null is treated like a missing
    // one.
    engine::Component* host = routineHost ? routineHost() : nullptr;
    if (!host) {
        if (callback) callback(nullptr);
        return;
    }
    host->startRoutine(captureRoutine(engine::Ref<ui::Node>(obj), scale, std::move(callback)));
}
