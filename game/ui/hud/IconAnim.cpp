/*
 * Plays one-shot flights of a single icon by building tweens on the icon itself. A flight places
 * the icon, moves it along a curve or a straight line, and reports the end through an optional
 * callback. The picture is held by a child loader, while position and scale are set on the icon as
 * a whole. Callers need to set a picture separately, because the flights do not touch the loader.
 */
#include "game/ui/hud/IconAnim.h"

#include <cmath>

#include "framework/helpers/ObjExtentions.h"
#include "framework/helpers/ToolsUI.h"
#include "platform/engine/Random.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Stage.h"

IconAnim::IconAnim() {
    setSize(1, 1);
    auto* l = ui::make<ui::Loader>();
    l->setPivot(0.5f, 0.5f);
    l->setAutoSize(true);
    addChild(l);
    // Kept as a Ref, and the loading methods check it, so a call after the loader has gone does
    // nothing.
    loader = l;
}

void IconAnim::setUrl(const std::string& url) {
    if (auto* l = loader.get()) l->setUrl(url);
}

void IconAnim::bezierTo(float time, engine::Vector3 from, engine::Vector3 to, float /*radiusRate*/,
                        std::function<void()> callback) {
    // The curve callback goes through this Ref and checks it at each step, so a step without a
    // live icon is dropped.
    engine::Ref<IconAnim> self(this);
    auto t = ToolsUI::createBezier(
        time, from, to,
        [self](engine::Vector3 p) {
            if (IconAnim* icon = self.get()) {
                icon->setPosition(p.x, p.y);
                icon->setZ(p.z);
            }
        },
        0.5f, 10);
    // With the icon as target, killing the tweens of the icon also stops this curve.
    t->setTarget(this);
    if (callback) t->onComplete(std::move(callback));
}

void IconAnim::burstOutAndJumpTo(float time, engine::Vector2 fromPos, engine::Vector2 toPos, float scale,
                                 std::function<void()> onFinish) {
    burstOutAndJumpTo1(0, time, fromPos, toPos, scale, std::move(onFinish));
}

void IconAnim::burstOutAndJumpTo1(float delayTime, float time, engine::Vector2 fromPos, engine::Vector2 toPos,
                                  float scale, std::function<void()> onFinish) {
    // Scale and position are set before the sequence is built, so during a delay the icon already
    // waits at fromPos in its enlarged size.
    setScale(1.5f * scale, 1.5f * scale);
    setPosition(fromPos.x, fromPos.y);
    // The angle runs from 0 to pi, so its sine is not negative and the burst keeps y at or above
    // fromPos.y in value. A draw of 157.08 gives 1.5708, and with d = 100 the burst point is about
    // (fromPos.x, fromPos.y + 100).
    float a = engine::Random::range(0.0f, 314.15927f) / 100;
    float d = engine::Random::range(50.0f, 150.0f);
    engine::Vector2 burst{fromPos.x + d * std::cos(a), fromPos.y + d * std::sin(a)};
    // The spread lets icons launched together land apart: a time of 0.8 gives a flight between 0.6
    // and 1.0 s.
    float flight = time + engine::Random::range(-10.0f, 10.0f) * 0.02f;

    engine::Ref<IconAnim> self(this);
    auto seq = tween::sequence();
    seq->setTarget(this);
    if (delayTime > 0) seq->appendInterval(delayTime);
    auto burstMove = tween::move(this, burst, 0.2f);
    burstMove->setEase(tween::Ease::OutSine);
    seq->append(burstMove);
    auto path = ToolsUI::createBezier(
        flight, {burst.x, burst.y, 0}, {toPos.x, toPos.y, 0},
        [self](engine::Vector3 p) {
            if (IconAnim* icon = self.get()) icon->setPosition(p.x, p.y);
        },
        0.3f, 10);
    path->setEase(tween::Ease::Linear).setTarget(this);
    seq->append(path);
    // Joined to the curve with the same duration, so the icon reaches its final scale just as it
    // arrives.
    seq->join(tween::scale(this, engine::Vector2{scale, scale}, flight));
    if (onFinish) seq->appendCallback(std::move(onFinish));
}

void IconAnim::burstOutAndJumpTo2(float delayTime, float time, engine::Vector2 fromPos, engine::Vector2 toPos,
                                  float scale, std::function<void()> onFinish) {
    setScale(1.5f * scale, 1.5f * scale);
    setPosition(fromPos.x, fromPos.y);
    float shrink = time + engine::Random::range(-10.0f, 10.0f) * 0.02f;

    auto seq = tween::sequence();
    seq->setTarget(this);
    seq->setIgnoreTimeScale(true);
    if (delayTime > 0) seq->appendInterval(delayTime);
    auto straight = tween::move(this, toPos, 0.5f);
    straight->setEase(tween::Ease::OutSine);
    seq->append(straight);
    // The move is fixed at 0.5 s while the scale has its own length, so the two can end apart.
    // With delayTime 0.1 and a shrink of 0.9, the icon arrives at 0.6 s and onFinish runs at 1.0
    // s.
    seq->join(tween::scale(this, engine::Vector2{scale, scale}, shrink));
    if (onFinish) seq->appendCallback(std::move(onFinish));
}

void IconAnim::loadFromAA(const std::string& res) {
    if (res.empty()) return;
    if (ui::Loader* l = loader.get()) ObjExtentions::loadFromAA(l, res);
}
