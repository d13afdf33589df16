#pragma once
// Easing curves: map the fraction of a tween's time (0..1) to the fraction of its change.
// BackOut is the UI toolkit's name of OutBack; both give the same curve.
namespace tween {

enum class Ease {
    Linear, InQuad, OutQuad, InOutQuad, InSine, OutSine, InOutSine, InBack, OutBack, BackOut, InOutBack,
    InBounce, OutBounce, OutElastic
};

constexpr Ease kDefaultEase = Ease::OutQuad;
constexpr float kBackOvershoot = 1.70158f;

namespace detail {
float evaluateCurve(Ease e, float t);
}

// The fraction of the change at the fraction t of the time (0 before, 1 after the pass).
// The default curve inside the pass is worked out in place: tweens call this every frame.
inline float evaluate(Ease e, float t) {
    if (e == Ease::OutQuad && t > 0 && t < 1) return t * (2 - t);
    return detail::evaluateCurve(e, t);
}
const char* easeName(Ease e);

}  // namespace tween
