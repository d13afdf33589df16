/*
 * Builds tweens over a UI node's position, scale, alpha and rotation. The public functions differ
 * only in the getter and setter they hand to one template, which wraps both in a Tweener, makes
 * the node its target and starts it. The start value is read when the tween first runs, not when
 * it is made.
 */
#include "platform/tween/NodeTweens.h"

#include <memory>

namespace tween {
namespace {
using engine::Vector2;

// A tween of one or two floats of a node, read at start and written through a setter.
template <class Get, class Set>
TweenPtr nodeTween(ui::Node* n, Vector2 to, float d, Get get, Set set) {
    // Startup and apply are separate function objects, so the start value sits in a shared block
    // that both can reach.
    auto from = std::make_shared<Vector2>();
    auto tw = blocks::makeShared<Tweener>(
        d, [n, from, get] { *from = get(n); },
        [n, from, to, set](float e, float raw) {
            // At the end the target is written as given, free of blending error.
            Vector2 v = raw >= 1 ? to : Vector2{from->x + (to.x - from->x) * e, from->y + (to.y - from->y) * e};
            set(n, v);
        });
    // A null node gets a tween killed before it starts: neither lambda runs, and the caller still
    // has a handle to chain on.
    if (n) tw->setTarget(n);
    else tw->kill();
    return start(std::static_pointer_cast<Tween>(tw));
}
}  // namespace

TweenPtr moveX(ui::Node* n, float to, float d) {
    return nodeTween(n, {to, 0}, d, [](ui::Node* x) { return Vector2{x->x(), 0}; },
                     [](ui::Node* x, Vector2 v) { x->setX(v.x); });
}

TweenPtr moveY(ui::Node* n, float to, float d) {
    return nodeTween(n, {0, to}, d, [](ui::Node* x) { return Vector2{0, x->y()}; },
                     [](ui::Node* x, Vector2 v) { x->setY(v.y); });
}

TweenPtr move(ui::Node* n, Vector2 to, float d) {
    return nodeTween(n, to, d, [](ui::Node* x) { return x->position(); },
                     [](ui::Node* x, Vector2 v) { x->setPosition(v.x, v.y); });
}

TweenPtr scale(ui::Node* n, Vector2 to, float d) {
    return nodeTween(n, to, d, [](ui::Node* x) { return Vector2{x->scaleX(), x->scaleY()}; },
                     [](ui::Node* x, Vector2 v) { x->setScale(v.x, v.y); });
}

TweenPtr scale(ui::Node* n, float uniform, float d) { return scale(n, Vector2{uniform, uniform}, d); }

TweenPtr fade(ui::Node* n, float alpha, float d) {
    return nodeTween(n, {alpha, 0}, d, [](ui::Node* x) { return Vector2{x->alpha(), 0}; },
                     [](ui::Node* x, Vector2 v) { x->setAlpha(v.x); });
}

TweenPtr rotate(ui::Node* n, float degrees, float d) {
    return nodeTween(n, {degrees, 0}, d, [](ui::Node* x) { return Vector2{x->rotation(), 0}; },
                     [](ui::Node* x, Vector2 v) { x->setRotation(v.x); });
}

}  // namespace tween
