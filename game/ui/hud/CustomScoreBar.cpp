/*
 * Plays a reusable "+N" popup. onCreate() builds one paused sequence, play() sets the starting
 * state and restarts it, and its completion clears isPlaying and returns the bar to the pool for
 * the next caller.
 */
#include "game/ui/hud/CustomScoreBar.h"

#include "framework/core/Format.h"
#include "framework/core/Pool.h"
#include "framework/view/RegisterKez.h"
#include "platform/engine/Log.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Values.h"

REGISTER_KEZ_CLASS(CustomScoreBar);

void CustomScoreBar::onCreate() {
    engine::Ref<CustomScoreBar> self(this);
    tween = tween::sequence();
    tween->setTarget(this);
    // The sequence must outlive its own completion, because play() restarts the same one for each
    // showing.
    tween->setAutoKill(false);
    auto pop = tween::scale(this, 1.0f, 0.2f);
    pop->setEase(tween::Ease::OutBack);
    tween->append(pop);
    // The slide starts from this showing's startY, read at every step: a start value
    // taken once would slide every later showing from the first one's height.
    tween->insert(0.4f, tween::value(0.0f, 1.0f, 0.3f, [self](float f) {
        // With startY 200 the bar is at 100 when f is 0.5 and at 0 when f is 1.
        if (CustomScoreBar* bar = self.get()) bar->setY(bar->startY - bar->startY * f);
    }));
    tween->onComplete([self] {
        if (CustomScoreBar* bar = self.get()) bar->onTweenComplate();
    });
    tween->pause();
}

void CustomScoreBar::onTweenComplate() {
    // Cleared before pooling, otherwise the next play() on this bar would be refused.
    isPlaying = false;
    Pool::Inst().putByKey(POOL_KEY, engine::Ref<CustomScoreBar>(this));
}

void CustomScoreBar::play(float x, float y, float v) {
    if (isPlaying) {
        engine::Log::warning("number is playing");
        return;
    }
    // The start point must be stored before the restart, as the slide reads startY while it runs.
    startX = x;
    startY = y;
    if (tween) tween->pause();
    setPosition(x, y);
    setScale(0, 0);
    setAlpha(1);
    isPlaying = true;
    if (tween) tween->restart();
    if (auto* s = score.get()) s->setText("+" + Format::format("{0}", v));
}

void CustomScoreBar::dispose() {
    if (tween) tween->kill();
    tween.reset();
    isPlaying = false;
    CustomComponent::dispose();
}
