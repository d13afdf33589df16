/*
 * Plays by waiting: each round is a one-shot timer entry, and the end of a round either adds the
 * next entry or completes. Ending and stopping both move the completion callback out first, so it
 * runs at most once per play.
 */
#include "platform/ui/Transition.h"

#include "platform/engine/Host.h"
#include "platform/ui/Component.h"

namespace ui {

Transition::Transition(Component* owner, std::string name, float duration)
    : owner_(owner), name_(std::move(name)), duration_(duration < 0 ? 0 : duration) {}

// The timer entry checks this transition's token, so it needs no removal here (the
// timer service may already be gone when a world is torn down).
Transition::~Transition() = default;

void Transition::play(std::function<void()> onComplete, int times, float delay) {
    if (playing_) stop(false);
    if (owner_ && owner_->isDisposed()) return;
    playing_ = true;
    remaining_ = times;
    onComplete_ = std::move(onComplete);
    service_ = &Timers::inst();
    auto token = lifeToken();
    // The delay counts for the first round only; later rounds wait just the duration.
    float first = (delay > 0 ? delay : 0) + duration_;
    timer_ = service_->add(first, 1, [this, token] {
        if (token->alive) finishRound();
    });
}

void Transition::finishRound() {
    timer_ = 0;
    ++plays_;
    // With times 3 the counter goes 2, 1, 0 and completes at 0. A start value of 0 or less fails
    // the first test, so rounds go on until stop().
    if (remaining_ > 0 && --remaining_ == 0) {
        // State is cleared before the callback, so the callback may call play() again.
        playing_ = false;
        auto cb = std::move(onComplete_);
        onComplete_ = nullptr;
        if (cb) cb();
        return;
    }
    auto token = lifeToken();
    timer_ = service_->add(duration_, 1, [this, token] {
        if (token->alive) finishRound();
    });
}

void Transition::cancelTimer() {
    if (timer_ && service_) service_->remove(timer_);
    timer_ = 0;
}

void Transition::stop(bool processCallback) {
    if (!playing_) return;
    cancelTimer();
    playing_ = false;
    auto cb = std::move(onComplete_);
    onComplete_ = nullptr;
    if (processCallback && cb) cb();
}

}  // namespace ui
