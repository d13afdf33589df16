#pragma once
// Tweens of plain values through a setter. Without a target they run until done or
// killed; give one (setTarget) to end them with an owner.
#include <cstdint>
#include <functional>

#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace tween {

TweenPtr value(float from, float to, float duration, std::function<void(float)> setter);
TweenPtr value(engine::Vector2 from, engine::Vector2 to, float duration, std::function<void(engine::Vector2)> setter);
TweenPtr value(engine::Vector3 from, engine::Vector3 to, float duration, std::function<void(engine::Vector3)> setter);
// Whole numbers: the nearest whole number at each step, exactly `to` at the end.
TweenPtr value64(int64_t from, int64_t to, float duration, std::function<void(int64_t)> setter);
// Nothing but time: a delay with callbacks.
TweenPtr interval(float duration);

}  // namespace tween
