/*
 * Animates engine transforms through small operation structs. startup() in each reads the start
 * value from the transform, and apply() writes the value for an eased and a raw fraction. The
 * public functions clamp their arguments where needed and fill in an operation, which is stored
 * inside the tween itself, aimed at the transform and started. Position and rotation operations
 * carry a flag that selects local or world space. Most shapes follow the eased fraction, while hop
 * height and punch follow the raw one.
 */
#include "platform/tween/Transforms.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/tween/Blocks.h"

namespace tween {
namespace {
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Each flight is one block: the tween with its operation (start values included) and its
// shared-pointer count.
template <class T, class... Args>
TweenPtr startOn(Transform& t, Args&&... args) {
    auto tw = blocks::makeShared<T>(std::forward<Args>(args)...);
    // The life token comes from the scene object. A transform without one gets no token, so the
    // tween always counts its target as alive and the transform must outlive it.
    tw->setTarget(&t, t.gameObject() ? t.gameObject()->lifeToken() : nullptr);
    return start(std::static_pointer_cast<Tween>(tw));
}

template <class Op>
TweenPtr make(Transform& t, float duration, Op op) {
    return startOn<TweenerOf<Op>>(t, duration, std::move(op));
}

// Unclamped, because back and elastic eases leave the 0..1 range: from 0 to 10 at 1.1 gives 11.
Vector3 lerp(Vector3 a, Vector3 b, float e) { return Vector3::lerpUnclamped(a, b, e); }

Vector3 positionOf(Transform& t, bool local) { return local ? t.localPosition() : t.position(); }
void setPositionOf(Transform& t, Vector3 p, bool local) { local ? t.setLocalPosition(p) : t.setPosition(p); }
Quaternion rotationOf(Transform& t, bool local) { return local ? t.localRotation() : t.rotation(); }
void setRotationOf(Transform& t, Quaternion q, bool local) { local ? t.setLocalRotation(q) : t.setRotation(q); }

// The turn of a flight: Quaternion::slerp from one rotation to another. Between two equal
// unit rotations the slerp takes its straight-line path, whose steps (the difference,
// which is zero, times the fraction) leave the same sum at every fraction above 0: that
// value is worked out once (the carried stack's flights turn from upright to upright).
struct Turn {
    Quaternion from{}, to{};
    bool still = false;
    Quaternion stillAt{};
    void take(Quaternion a, Quaternion b) {
        from = a;
        to = b;
        // Equal components alone do not prove unit length; the dot product of a rotation with
        // itself is its squared length, so it checks that too.
        still = a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w && Quaternion::dot(a, b) > 1 - 1e-5f;
        if (still) stillAt = Quaternion::slerp(a, b, 1);
    }
    // At 0 and below, where a back ease can dip, the general slerp is still used.
    Quaternion at(float e) const { return still && e > 0 ? stillAt : Quaternion::slerp(from, to, e); }
};

struct MoveOp {
    Transform* tr;
    Vector3 to;
    bool local;
    Vector3 from{};
    void startup() { from = positionOf(*tr, local); }
    // A raw fraction of 1 writes the end point itself, whatever the ease or rounding would give.
    void apply(float e, float raw) { setPositionOf(*tr, raw >= 1 ? to : lerp(from, to, e), local); }
};

struct JumpOp {
    Transform* tr;
    Vector3 to;
    float power;
    int jumps;
    bool local;
    Vector3 from{};
    void startup() { from = positionOf(*tr, local); }
    // The path to the end point is eased, but the hops run on raw time, so they take equal time
    // under any ease. Each is a parabola that peaks at `power`: with 2 jumps and power 3, raw 0.25
    // gives u = 0.5 and adds 3, raw 0.5 gives u = 0 and adds nothing, raw 0.75 adds 3 again.
    void apply(float e, float raw) {
        Vector3 p = to;
        if (raw < 1) {
            p = lerp(from, to, e);
            float u = raw * jumps;
            if (!(u > 0 && u < 1)) u -= std::floor(u);  // inside the first hop the floor is 0
            p.y += power * 4 * u * (1 - u);
        }
        setPositionOf(*tr, p, local);
    }
};

struct RotateOp {
    Transform* tr;
    Vector3 euler;
    Quaternion end;
    RotateMode mode;
    bool local;
    Turn turn{};
    Vector3 fromE{};
    void startup() {
        Quaternion fromQ = rotationOf(*tr, local);
        turn.take(fromQ, end);
        fromE = fromQ.eulerAngles();
    }
    void apply(float e, float raw) {
        Quaternion q;
        // Blends from the Euler angles read at startup, so whole turns survive; a quaternion end
        // for 720 degrees would be the same as no turn.
        if (mode == RotateMode::FastBeyond360) q = Quaternion::euler(lerp(fromE, euler, raw >= 1 ? 1 : e));
        else q = raw >= 1 ? end : turn.at(e);
        setRotationOf(*tr, q, local);
    }
};

struct RotateQuatOp {
    Transform* tr;
    Quaternion to;
    bool local;
    Turn turn{};
    void startup() { turn.take(rotationOf(*tr, local), to); }
    void apply(float e, float raw) { setRotationOf(*tr, raw >= 1 ? to : turn.at(e), local); }
};

struct MoveAxisOp {
    Transform* tr;
    int axis;
    float to;
    bool local;
    float from = 0;
    static float& part(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
    void startup() {
        Vector3 p = positionOf(*tr, local);
        from = part(p, axis);
    }
    // Reads the current position again and changes one axis, so tweens on the other axes of the
    // same transform can run at the same time. MoveOp writes all three and would override them.
    void apply(float e, float raw) {
        Vector3 p = positionOf(*tr, local);
        part(p, axis) = raw >= 1 ? to : from + (to - from) * e;
        setPositionOf(*tr, p, local);
    }
};

struct ScaleOp {
    Transform* tr;
    Vector3 to;
    Vector3 from{};
    void startup() { from = tr->localScale(); }
    void apply(float e, float raw) { tr->setLocalScale(raw >= 1 ? to : lerp(from, to, e)); }
};

// The jump, turn and scale of a flight, each applied as its own tween would apply it.
// Like a sequence's entry, a part is applied again only when the time has moved.
class Flight : public Tween {
public:
    Flight(float duration, JumpOp jump, RotateQuatOp turn, ScaleOp size)
        : Tween(duration), jump_(jump), turn_(turn), size_(size) {}

protected:
    void startup() override {
        jump_.startup();
        turn_.startup();
        size_.startup();
    }
    void evaluate(double local, bool backward, bool) override {
        // A repeated time, such as a finished flight held inside a longer sequence, leaves the
        // transform alone.
        if (local == lastLocal_) return;
        lastLocal_ = local;
        float t = fraction(local, backward);
        float e = tween::evaluate(ease_, t);
        jump_.apply(e, t);
        turn_.apply(e, t);
        size_.apply(e, t);
    }
    // Setting the last time to -1, which no local time equals, makes the next evaluate() apply
    // even at 0. The parts are undone in the reverse of the order in which they are applied.
    void reset() override {
        lastLocal_ = -1;
        if (!targetAlive()) return;
        size_.apply(0, 0);
        turn_.apply(0, 0);
        jump_.apply(0, 0);
    }

private:
    JumpOp jump_;
    RotateQuatOp turn_;
    ScaleOp size_;
    double lastLocal_ = -1;
};

struct LookAtOp {
    Transform* tr;
    Vector3 point;
    Vector3 up;
    Turn turn{};
    void startup() {
        Quaternion from = tr->rotation();
        Vector3 dir = point - tr->position();
        // When the point practically coincides with the transform there is no direction to look
        // in, so the current rotation is kept as the end.
        turn.take(from, dir.sqrMagnitude() > 1e-12f ? Quaternion::lookRotation(dir, up) : from);
    }
    void apply(float e, float raw) { tr->setRotation(raw >= 1 ? turn.to : turn.at(e)); }
};

struct PunchScaleOp {
    Transform* tr;
    Vector3 punch;
    int vibrato;
    float elasticity;
    Vector3 from{};
    void startup() { from = tr->localScale(); }
    // Uses only raw time, so changing the ease has no effect. `vibrato` counts half waves,
    // shrinking linearly: with vibrato 2 and elasticity 0.5, raw 0.25 gives +0.75 of the punch and
    // raw 0.75 gives -0.125.
    void apply(float, float raw) {
        if (raw >= 1) {
            tr->setLocalScale(from);
            return;
        }
        float s = std::sin(raw * engine::kPi * static_cast<float>(vibrato));
        if (s < 0) s *= elasticity;
        tr->setLocalScale(from + punch * (s * (1 - raw)));
    }
};

struct ShakeOp {
    Transform* tr;
    int count;
    float strength;
    float randomness;
    bool snapping;
    bool fadeOut;
    Vector3 origin{};
    std::vector<Vector3> points{};  // offsets; the last is zero
    // Draws count - 1 random offsets and closes with zero, so the path leads back to the origin.
    void startup() {
        origin = tr->localPosition();
        points.clear();
        float angle = engine::Random::range(0.0f, 360.0f);
        for (int i = 0; i < count - 1; ++i) {
            // With fading, later offsets shrink: for a count of 10, the offset at index 5 has half
            // the strength.
            float s = fadeOut ? strength * (1 - static_cast<float>(i) / static_cast<float>(count)) : strength;
            // Half a turn plus a random deviation sends the next offset to roughly the opposite
            // side.
            if (i > 0) angle = angle + 180 + engine::Random::range(-randomness, randomness);
            float a = angle * engine::kDeg2Rad;
            float tilt = engine::Random::range(-randomness, randomness) * engine::kDeg2Rad * 0.5f;
            points.push_back(Vector3{std::cos(a) * std::cos(tilt), std::sin(a) * std::cos(tilt), std::sin(tilt)} * s);
        }
        points.push_back(Vector3::zero());
    }
    void apply(float e, float raw) {
        if (raw >= 1 || points.empty()) {
            tr->setLocalPosition(origin);
            return;
        }
        // Walks the offsets as equal segments, the first starting from zero. With 4 points and e =
        // 0.6, s is 2.4, so the position is 40% of the way from points[1] to points[2].
        float s = e * static_cast<float>(points.size());
        // Keeps the index on the last point when the eased fraction reaches 1 before the raw one
        // does.
        int i = std::min(static_cast<int>(s), static_cast<int>(points.size()) - 1);
        Vector3 a = i == 0 ? Vector3::zero() : points[static_cast<size_t>(i - 1)];
        Vector3 p = origin + lerp(a, points[static_cast<size_t>(i)], s - static_cast<float>(i));
        // Rounds the resulting local position, not the offset, to whole units.
        if (snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        tr->setLocalPosition(p);
    }
};

TweenPtr moveImpl(Transform& t, Vector3 to, float d, bool local) { return make(t, d, MoveOp{&t, to, local}); }

TweenPtr jumpImpl(Transform& t, Vector3 to, float power, int jumps, float d, bool local) {
    // At least one hop; with 0 the height term would stay zero and the jump would be a plain move.
    return make(t, d, JumpOp{&t, to, power, std::max(1, jumps), local});
}

TweenPtr rotateImpl(Transform& t, Vector3 euler, float d, RotateMode mode, bool local) {
    return make(t, d, RotateOp{&t, euler, Quaternion::euler(euler), mode, local});
}

TweenPtr rotateQuatImpl(Transform& t, Quaternion to, float d, bool local) {
    return make(t, d, RotateQuatOp{&t, to, local});
}
}  // namespace

TweenPtr move(Transform& t, Vector3 to, float d) { return moveImpl(t, to, d, false); }
TweenPtr localMove(Transform& t, Vector3 to, float d) { return moveImpl(t, to, d, true); }

TweenPtr moveAxis(Transform& t, int axis, float to, float d, bool local) {
    // Clamping makes any other axis number fall on x or z.
    return make(t, d, MoveAxisOp{&t, std::clamp(axis, 0, 2), to, local});
}

TweenPtr jump(Transform& t, Vector3 to, float power, int jumps, float d) { return jumpImpl(t, to, power, jumps, d, false); }
TweenPtr localJump(Transform& t, Vector3 to, float power, int jumps, float d) {
    return jumpImpl(t, to, power, jumps, d, true);
}

TweenPtr localFlight(Transform& t, Vector3 to, float power, int jumps, Quaternion rotation, Vector3 scale, float d) {
    return startOn<Flight>(t, d, JumpOp{&t, to, power, std::max(1, jumps), true}, RotateQuatOp{&t, rotation, true},
                           ScaleOp{&t, scale});
}

TweenPtr rotate(Transform& t, Vector3 euler, float d, RotateMode mode) { return rotateImpl(t, euler, d, mode, false); }
TweenPtr localRotate(Transform& t, Vector3 euler, float d, RotateMode mode) {
    return rotateImpl(t, euler, d, mode, true);
}
TweenPtr rotateQuaternion(Transform& t, Quaternion to, float d) { return rotateQuatImpl(t, to, d, false); }
TweenPtr localRotateQuaternion(Transform& t, Quaternion to, float d) { return rotateQuatImpl(t, to, d, true); }

TweenPtr scale(Transform& t, Vector3 to, float d) { return make(t, d, ScaleOp{&t, to}); }

TweenPtr scale(Transform& t, float uniform, float d) { return scale(t, Vector3{uniform, uniform, uniform}, d); }

TweenPtr lookAt(Transform& t, Vector3 point, float d, Vector3 up) { return make(t, d, LookAtOp{&t, point, up}); }

TweenPtr punchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    auto tw = make(t, d, PunchScaleOp{&t, punch, std::max(1, vibrato), std::clamp(elasticity, 0.0f, 1.0f)});
    tw->setEase(Ease::Linear);
    return tw;
}

TweenPtr shakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool snapping,
                       bool fadeOut) {
    // `vibrato` is a rate per second here: 10 over 0.5 s gives 5 points. The minimum of 2 leaves
    // one real offset before the closing zero.
    int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * d)));
    auto tw = make(t, d, ShakeOp{&t, count, strength, randomness, snapping, fadeOut});
    // The eased fraction picks the segment, so a linear ease gives the offsets equal time instead
    // of the default's rush at the start.
    tw->setEase(Ease::Linear);
    return tw;
}

}  // namespace tween
