#include "platform/tween/Transforms.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"

namespace tween {
namespace {
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

TweenPtr make(Transform& t, float duration, Tweener::Startup s, Tweener::Apply a) {
    auto tw = std::make_shared<Tweener>(duration, std::move(s), std::move(a));
    tw->setTarget(&t, t.gameObject() ? t.gameObject()->lifeToken() : nullptr);
    return start(std::static_pointer_cast<Tween>(tw));
}

Vector3 lerp(Vector3 a, Vector3 b, float e) { return Vector3::lerpUnclamped(a, b, e); }

TweenPtr moveImpl(Transform& t, Vector3 to, float d, bool local) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    return make(
        t, d, [tr, from, local] { *from = local ? tr->localPosition() : tr->position(); },
        [tr, from, to, local](float e, float raw) {
            Vector3 p = raw >= 1 ? to : lerp(*from, to, e);
            local ? tr->setLocalPosition(p) : tr->setPosition(p);
        });
}

TweenPtr jumpImpl(Transform& t, Vector3 to, float power, int jumps, float d, bool local) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    jumps = std::max(1, jumps);
    return make(
        t, d, [tr, from, local] { *from = local ? tr->localPosition() : tr->position(); },
        [tr, from, to, power, jumps, local](float e, float raw) {
            Vector3 p = to;
            if (raw < 1) {
                p = lerp(*from, to, e);
                float u = raw * jumps;
                u -= std::floor(u);
                p.y += power * 4 * u * (1 - u);
            }
            local ? tr->setLocalPosition(p) : tr->setPosition(p);
        });
}

TweenPtr rotateImpl(Transform& t, Vector3 euler, float d, RotateMode mode, bool local) {
    struct From {
        Quaternion q;
        Vector3 e;
    };
    auto from = std::make_shared<From>();
    Transform* tr = &t;
    Quaternion end = Quaternion::euler(euler);
    return make(
        t, d,
        [tr, from, local] {
            from->q = local ? tr->localRotation() : tr->rotation();
            from->e = from->q.eulerAngles();
        },
        [tr, from, euler, end, mode, local](float e, float raw) {
            Quaternion q;
            if (mode == RotateMode::FastBeyond360) q = Quaternion::euler(lerp(from->e, euler, raw >= 1 ? 1 : e));
            else q = raw >= 1 ? end : Quaternion::slerp(from->q, end, e);
            local ? tr->setLocalRotation(q) : tr->setRotation(q);
        });
}

TweenPtr rotateQuatImpl(Transform& t, Quaternion to, float d, bool local) {
    auto from = std::make_shared<Quaternion>();
    Transform* tr = &t;
    return make(
        t, d, [tr, from, local] { *from = local ? tr->localRotation() : tr->rotation(); },
        [tr, from, to, local](float e, float raw) {
            Quaternion q = raw >= 1 ? to : Quaternion::slerp(*from, to, e);
            local ? tr->setLocalRotation(q) : tr->setRotation(q);
        });
}
}  // namespace

TweenPtr move(Transform& t, Vector3 to, float d) { return moveImpl(t, to, d, false); }
TweenPtr localMove(Transform& t, Vector3 to, float d) { return moveImpl(t, to, d, true); }

TweenPtr moveAxis(Transform& t, int axis, float to, float d, bool local) {
    auto from = std::make_shared<float>();
    Transform* tr = &t;
    axis = std::clamp(axis, 0, 2);
    auto get = [axis](Vector3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    return make(
        t, d, [tr, from, local, get] { *from = get(local ? tr->localPosition() : tr->position()); },
        [tr, from, to, local, axis](float e, float raw) {
            Vector3 p = local ? tr->localPosition() : tr->position();
            float v = raw >= 1 ? to : *from + (to - *from) * e;
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
            local ? tr->setLocalPosition(p) : tr->setPosition(p);
        });
}

TweenPtr jump(Transform& t, Vector3 to, float power, int jumps, float d) { return jumpImpl(t, to, power, jumps, d, false); }
TweenPtr localJump(Transform& t, Vector3 to, float power, int jumps, float d) {
    return jumpImpl(t, to, power, jumps, d, true);
}

TweenPtr rotate(Transform& t, Vector3 euler, float d, RotateMode mode) { return rotateImpl(t, euler, d, mode, false); }
TweenPtr localRotate(Transform& t, Vector3 euler, float d, RotateMode mode) {
    return rotateImpl(t, euler, d, mode, true);
}
TweenPtr rotateQuaternion(Transform& t, Quaternion to, float d) { return rotateQuatImpl(t, to, d, false); }
TweenPtr localRotateQuaternion(Transform& t, Quaternion to, float d) { return rotateQuatImpl(t, to, d, true); }

TweenPtr scale(Transform& t, Vector3 to, float d) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    return make(
        t, d, [tr, from] { *from = tr->localScale(); },
        [tr, from, to](float e, float raw) { tr->setLocalScale(raw >= 1 ? to : lerp(*from, to, e)); });
}

TweenPtr scale(Transform& t, float uniform, float d) { return scale(t, Vector3{uniform, uniform, uniform}, d); }

TweenPtr lookAt(Transform& t, Vector3 point, float d, Vector3 up) {
    struct Rot {
        Quaternion from, to;
    };
    auto r = std::make_shared<Rot>();
    Transform* tr = &t;
    return make(
        t, d,
        [tr, r, point, up] {
            r->from = tr->rotation();
            Vector3 dir = point - tr->position();
            r->to = dir.sqrMagnitude() > 1e-12f ? Quaternion::lookRotation(dir, up) : r->from;
        },
        [tr, r](float e, float raw) { tr->setRotation(raw >= 1 ? r->to : Quaternion::slerp(r->from, r->to, e)); });
}

TweenPtr punchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    auto from = std::make_shared<Vector3>();
    Transform* tr = &t;
    vibrato = std::max(1, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    auto tw = make(
        t, d, [tr, from] { *from = tr->localScale(); },
        [tr, from, punch, vibrato, elasticity](float, float raw) {
            if (raw >= 1) {
                tr->setLocalScale(*from);
                return;
            }
            float s = std::sin(raw * engine::kPi * static_cast<float>(vibrato));
            if (s < 0) s *= elasticity;
            tr->setLocalScale(*from + punch * (s * (1 - raw)));
        });
    tw->setEase(Ease::Linear);
    return tw;
}

TweenPtr shakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool snapping,
                       bool fadeOut) {
    struct Path {
        Vector3 origin;
        std::vector<Vector3> points;  // offsets; the last is zero
    };
    auto path = std::make_shared<Path>();
    Transform* tr = &t;
    int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * d)));
    auto tw = make(
        t, d,
        [tr, path, count, strength, randomness, fadeOut] {
            path->origin = tr->localPosition();
            path->points.clear();
            float angle = engine::Random::range(0.0f, 360.0f);
            for (int i = 0; i < count - 1; ++i) {
                float s = fadeOut ? strength * (1 - static_cast<float>(i) / static_cast<float>(count)) : strength;
                if (i > 0) angle = angle + 180 + engine::Random::range(-randomness, randomness);
                float a = angle * engine::kDeg2Rad;
                float tilt = engine::Random::range(-randomness, randomness) * engine::kDeg2Rad * 0.5f;
                path->points.push_back(Vector3{std::cos(a) * std::cos(tilt), std::sin(a) * std::cos(tilt),
                                               std::sin(tilt)} * s);
            }
            path->points.push_back(Vector3::zero());
        },
        [tr, path, snapping](float e, float raw) {
            if (raw >= 1 || path->points.empty()) {
                tr->setLocalPosition(path->origin);
                return;
            }
            float s = e * static_cast<float>(path->points.size());
            int i = std::min(static_cast<int>(s), static_cast<int>(path->points.size()) - 1);
            Vector3 a = i == 0 ? Vector3::zero() : path->points[static_cast<size_t>(i - 1)];
            Vector3 p = path->origin + lerp(a, path->points[static_cast<size_t>(i)], s - static_cast<float>(i));
            if (snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
            tr->setLocalPosition(p);
        });
    tw->setEase(Ease::Linear);
    return tw;
}

}  // namespace tween
