/*
 * Builds tweens that hand an interpolated value, or nothing at all, to a caller's function. Each
 * factory wraps its setter in a callback that gets the eased progress e and the raw progress raw,
 * and make() turns that into a Tweener with no target and passes it through start().
 */
#include "platform/tween/Values.h"

#include <cmath>
#include <memory>

namespace tween {
namespace {
TweenPtr make(float d, Tweener::Apply apply) {
    return start(std::static_pointer_cast<Tween>(blocks::makeShared<Tweener>(d, nullptr, std::move(apply))));
}
}  // namespace

TweenPtr value(float from, float to, float d, std::function<void(float)> setter) {
    return make(d, [from, to, setter = std::move(setter)](float e, float raw) {
        // The branch on raw delivers `to` itself at the end, which from + (to - from) * e could
        // miss by rounding. An empty setter is skipped, since calling an empty std::function
        // throws.
        if (setter) setter(raw >= 1 ? to : from + (to - from) * e);
    });
}

TweenPtr value(engine::Vector2 from, engine::Vector2 to, float d, std::function<void(engine::Vector2)> setter) {
    return make(d, [from, to, setter = std::move(setter)](float e, float raw) {
        if (setter) setter(raw >= 1 ? to : from + (to - from) * e);
    });
}

TweenPtr value(engine::Vector3 from, engine::Vector3 to, float d, std::function<void(engine::Vector3)> setter) {
    return make(d, [from, to, setter = std::move(setter)](float e, float raw) {
        if (setter) setter(raw >= 1 ? to : engine::Vector3::lerpUnclamped(from, to, e));
    });
}

TweenPtr value64(int64_t from, int64_t to, float d, std::function<void(int64_t)> setter) {
    return make(d, [from, to, setter = std::move(setter)](float e, float raw) {
        if (!setter) return;
        if (raw >= 1) {
            setter(to);
            return;
        }
        // Subtracting in long double avoids integer overflow when the ends lie far apart. Halves
        // round away from zero: 0 to 10 at e = 0.25 gives 2.5, so the setter gets 3.
        long double v = static_cast<long double>(from) + (static_cast<long double>(to) - static_cast<long double>(from)) * e;
        setter(static_cast<int64_t>(std::llround(v)));
    });
}

TweenPtr interval(float d) {
    return make(d, [](float, float) {});
}

}  // namespace tween
