/*
 * Turns a drag into a capped length, a unit direction, a signed angle and a world direction, all
 * kept in statics. A drag runs startDir(), moveDir(), endDir(), and activeDir makes calls out of
 * that order do nothing. The built-in reader feeds the same three functions from keys or the left
 * mouse button, and turns euler with the right one.
 */
#include "game/world/actors/JoyStick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Transform.h"

namespace {
const bool kReset = engine::StaticReset::add("JoyStick", [] { JoyStick::resetStatics(); });

// Unsigned angle in degrees between two 2D vectors; 0 when either is zero.
float unsignedAngle(engine::Vector2 a, engine::Vector2 b) {
    const float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (denom < 1e-15f) return 0;
    // Rounding can push the ratio slightly past 1, where acos would return NaN.
    const float c = std::clamp(engine::Vector2::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * engine::kRad2Deg;
}
}  // namespace

void JoyStick::startDir(engine::Vector2 pos) {
    // A second press during a drag must not move touchStart, or the direction would jump.
    if (activeDir) return;
    activeDir = true;
    touchStart = pos;
}

void JoyStick::moveDir(engine::Vector2 pos) {
    if (!activeDir) return;
    const engine::Vector2 d = pos - touchStart;
    // Only the length is capped: a drag of (60, 80) has length 100, so offset is 88 at the default
    // cap while the direction stays (0.6, 0.8).
    offset = std::min(d.magnitude(), maxOffset);
    uiDirection = d.sqrMagnitude() > 0 ? d.normalized() : engine::Vector2{0, 0};
    // With y growing downwards, {0, -1} is up. The unsigned angle cannot tell left from right, so
    // the sign of x decides: right gives 90, left gives -90.
    angle = unsignedAngle({0, -1}, uiDirection);
    if (uiDirection.x < 0) angle = -angle;
    if (auto* cam = worldCamera.get())
        calcWorldDirection(*cam);
    else
        worldDirection = {uiDirection.x, -uiDirection.y, 0};
    moveDirOnce = true;
}

void JoyStick::endDir() {
    if (!activeDir) return;
    activeDir = false;
    moveDirOnce = false;
    // Only the world direction is zeroed; angle, offset and uiDirection keep the values of the
    // last drag.
    worldDirection = {0, 0, 0};
}

void JoyStick::calcWorldDirection(const engine::Camera& cam) {
    engine::Vector3 f = cam.forward();
    f.y = 0;
    // Normalising after y is dropped keeps the length at 1 however steeply the camera looks down.
    worldDirection = (engine::Quaternion::angleAxis(angle, {0, 1, 0}) * f).normalized();
}

bool JoyStick::updateKeyDown() {
    using engine::Input;
    using engine::Key;
    if (Input::getKeyDown(Key::Space)) jump = true;
    if (Input::getKeyUp(Key::Space)) jump = false;
    const Key keys[] = {Key::A, Key::D, Key::W, Key::S};
    const engine::Vector2 dirs[] = {{-100, 0}, {100, 0}, {0, -100}, {0, 100}};
    for (Key k : keys)
        if (Input::getKeyDown(k)) startDir({0, 0});
    for (int i = 0; i < 4; ++i)
        if (Input::getKey(keys[i])) {
            // The first held key in the order A, D, W, S wins, so there are no diagonals. Starting
            // from the origin, W drags by (0, -100): angle 0 and, at the default cap, full offset.
            moveDir(dirs[i]);
            return true;
        }
    return false;
}

void JoyStick::startEuler(engine::Vector3 pos) {
    activeEuler = true;
    touchStart2 = pos;
}

void JoyStick::moveEuler(engine::Vector3 pos) {
    if (!activeEuler) return;
    const engine::Vector3 d = pos - touchStart2;
    // The start point moves along with each call, so d is the step since the last one and turns
    // add up.
    touchStart2 = pos;
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    // A drag across a quarter of the screen width turns by 90 degrees. Vertically the full height
    // is worth 90, and the pitch stops at 88 either way.
    euler.y += d.x / w * 360;
    euler.x = std::clamp(euler.x - d.y / h * 90, -88.0f, 88.0f);
}

void JoyStick::endEuler() { activeEuler = false; }

void JoyStick::updateEuler() {
    using engine::Input;
    const engine::Vector2 m = Input::mousePosition();
    if (Input::getMouseButtonDown(1)) startEuler({m.x, m.y, 0});
    if (Input::getMouseButton(1)) moveEuler({m.x, m.y, 0});
    if (Input::getMouseButtonUp(1)) endEuler();
}

void JoyStick::updateByTouch() {
    if (isUiMode) return;
    using engine::Input;
    if (updateKeyDown()) return;
    const engine::Vector2 m = Input::mousePosition();
    // Widget coordinates grow downwards: the mouse y is measured from the top.
    const engine::Vector2 p{m.x, static_cast<float>(engine::Screen::height()) - m.y};
    if (Input::getMouseButtonDown(0)) {
        usingTouchId = 0;
        startDir(p);
    } else if (Input::getMouseButton(0)) {
        moveDir(p);
    } else if (Input::getMouseButtonUp(0)) {
        endDir();
    }
    updateEuler();
}

void JoyStick::resetStatics() {
    activeDir = false;
    moveDirOnce = false;
    uiDirection = {0, 0};
    worldDirection = {0, 0, 0};
    angle = 0;
    offset = 0;
    maxOffset = 88;
    touchStart = {0, 0};
    worldCamera.reset();
    isUiMode = false;
    activeEuler = false;
    jump = false;
    is2DGame = false;
    euler = {0, 0, 0};
    touchStart2 = {0, 0, 0};
    usingTouchId = 0;
}
