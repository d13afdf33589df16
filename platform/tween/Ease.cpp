/*
 * Maps a tween's progress to an eased value, one formula per Ease. evaluateCurve pins the ends to
 * exactly 0 and 1 before choosing a formula, so the formulas handle only what lies between;
 * easeName gives the matching label.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace tween {
namespace {
constexpr float kPi = 3.14159265358979323846f;

// Four parabolas of equal steepness, each shifted to its own low point. They meet at 1: at t = 2 /
// 2.75 the second gives 7.5625 * (0.5 / 2.75)^2 + 0.75 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float detail::evaluateCurve(Ease e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float s = kBackOvershoot;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // Both halves meet at 0.5: for t = 0.5 the second gives -1 + 3 * 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack:
        case Ease::BackOut: {
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            float s2 = s * 1.525f, u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
            // Moves the second half to the range -1 to 0, so it ends at 1.
            u -= 2;
            return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
        }
        // The outgoing bounce run backwards and upside down.
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::OutElastic: {
            constexpr float p = 0.3f;
            // At t = 1 this would leave about 0.0005 too much, which the end check above avoids.
            return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
        }
    }
    // Reached only for a value outside the listed ones, which then runs linearly.
    return t;
}

const char* easeName(Ease e) {
    switch (e) {
        case Ease::Linear: return "Linear";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::BackOut: return "BackOut";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::OutElastic: return "OutElastic";
    }
    return "?";
}

}  // namespace tween
