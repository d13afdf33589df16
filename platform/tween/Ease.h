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

float evaluate(Ease e, float t);
const char* easeName(Ease e);

}  // namespace tween
