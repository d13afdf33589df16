/*
 * Runs the life of a tween: position, loops, completion, callbacks and killing. advance() adds the
 * frame time and goes straight to goToClamped(), while goTo() serves jumps from outside and holds
 * the tween during the call. goToClamped() handles movement within a pass and leaves starts, loop
 * ends and completion to goToAcross(). Callbacks can kill the tween at any point, so killed_ is
 * checked again after steps that may run them.
 */
#include "platform/tween/Tween.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

namespace tween {

Tween& Tween::setTarget(const void* key, std::shared_ptr<engine::LifeToken> life) {
    target_ = key;
    life_ = std::move(life);
    Tween& r = root();
    // Before the root is indexed nothing is done here, because the manager indexes the whole tree
    // later.
    if (key && r.owner_ && !r.indexPending_) r.owner_->index(r, key);
    return *this;
}

Tween& Tween::root() {
    Tween* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Tween::Callbacks& Tween::callbacks() {
    // Built inside a block from the pool, so DropCallbacks has to run the destructor and give back
    // the same size.
    if (!callbacks_) callbacks_.reset(::new (blocks::take(sizeof(Callbacks))) Callbacks());
    return *callbacks_;
}

void Tween::DropCallbacks::operator()(Callbacks* c) const noexcept {
    c->~Callbacks();
    blocks::give(c, sizeof(Callbacks));
}

void Tween::fire(const Callback& cb) {
    if (!cb) return;
    Callback copy = cb;  // the callback may replace itself
    // An exception is logged and stops here, so one failing callback does not break the update of
    // the other tweens.
    try {
        copy();
    } catch (const std::exception& ex) {
        engine::Log::error(std::string("tween callback failed: ") + ex.what());
    } catch (...) {
        engine::Log::error("tween callback failed");
    }
}

void Tween::goTo(double pos) {
    if (killed_) return;
    if (!targetAlive()) {
        killQuietly();
        return;
    }
    auto self = shared_from_this();  // callbacks may drop the last handle
    goToHeld(pos);
}

void Tween::goToHeld(double pos) {
    if (killed_) return;
    if (!targetAlive()) {
        killQuietly();
        return;
    }
    goToClamped(std::clamp(pos, 0.0, fullDuration()));
}

void Tween::goToClamped(double pos) {
    pos_ = pos;
    // During the delay only the position is kept; start values are not read yet.
    if (delay_ > 0 && pos < delay_) return;
    double q = pos - delay_;
    // The 1e-9 slack matters at the end: adding and then subtracting the delay can leave q a
    // rounding error short of the full length, and the tween would not complete.
    if (started_ && loopIndex_ >= 0 && duration_ > 0 &&
        !(loops_ > 0 && q >= static_cast<double>(duration_) * loops_ - 1e-9)) {
        // Still inside the pass of the last call, as most calls are: the general steps
        // below come to this (no loop end crossed, nothing to start or complete).
        const double passes = q / duration_;
        const double pass = loopIndex_;
        if (passes >= pass && passes < pass + 1) {
            const double local = q - pass * duration_;
            const bool backward = loopType_ == LoopType::Yoyo && loopIndex_ % 2 == 1;
            evaluate(backward ? duration_ - local : local, backward, false);
            if (!killed_ && updates_) fire(&Callbacks::update);
            return;
        }
    }
    goToAcross(q);
}

void Tween::goToAcross(double q) {
    bool finite = loops_ > 0;
    int idx;
    double local;
    bool done = false;
    // With no duration a finite tween goes straight to its last loop and completes; an endless one
    // stays in loop 0.
    if (duration_ <= 0) {
        idx = finite ? loops_ - 1 : 0;
        local = 0;
        done = finite;
    } else if (finite && q >= static_cast<double>(duration_) * loops_ - 1e-9) {
        // The end belongs to the last loop. With 3 loops of 2 s, q = 6 gives loop 2 at local 2,
        // not loop 3 at 0.
        idx = loops_ - 1;
        local = duration_;
        done = true;
    } else {
        // Most calls fall in the first pass, where the floor is 0.
        const double passes = q / duration_;
        idx = passes >= 0 && passes < 1 ? 0 : static_cast<int>(std::floor(passes));
        local = q - static_cast<double>(idx) * duration_;
    }
    bool backward = loopType_ == LoopType::Yoyo && idx % 2 == 1;
    // On an odd yoyo pass time is mirrored: with 2 s loops, q = 2.5 is loop 1 at local 0.5 and
    // evaluates at 1.5.
    double eff = duration_ <= 0 ? 0 : (backward ? duration_ - local : local);
    if (!started_) {
        started_ = true;
        startup();
        if (killed_) return;
    }
    // After a start or restart loopIndex_ is -1, so no loop end counts as crossed. A jump
    // backwards gives a negative count and fires no step callbacks.
    bool wrapped = loopIndex_ >= 0 && idx != loopIndex_;
    int crossed = loopIndex_ >= 0 ? idx - loopIndex_ : 0;
    loopIndex_ = idx;
    evaluate(eff, backward, wrapped);
    if (killed_) return;
    if (updates_) fire(&Callbacks::update);
    for (int i = 0; i < crossed && !killed_; ++i) {
        ++completedLoops_;
        fire(&Callbacks::stepComplete);
    }
    // The last loop has no following index to cross into, so its step callback fires here, before
    // the completion callback.
    if (done && !completed_ && !killed_) {
        completed_ = true;
        completedLoops_ = loops_;
        fire(&Callbacks::stepComplete);
        fire(&Callbacks::complete);
    }
}

void Tween::advance(float dt) {
    if (killed_ || paused_ || completed_ || parent_) return;
    if (!targetAlive()) {
        killQuietly();
        return;
    }
    // Advanced from the manager's list, which holds it; goToHeld's checks are done above.
    goToClamped(std::clamp(pos_ + dt, 0.0, fullDuration()));
    if (completed_ && autoKill_ && !killed_) kill(false);
}

// The jump to the end is skipped for endless tweens and for those already complete, whose callback
// has run. killed_ is set before the kill callback, so a kill() from inside it returns at once.
void Tween::kill(bool complete) {
    if (killed_) return;
    auto self = shared_from_this();
    if (complete && !completed_ && loops_ > 0) goTo(fullDuration());
    if (killed_) return;
    killed_ = true;
    fire(&Callbacks::kill);
}

// started_ stays set, so the tween replays from the start values it first took instead of reading
// new ones.
void Tween::restart(bool includeDelay) {
    if (killed_) return;
    if (started_) reset();
    pos_ = includeDelay ? 0 : delay_;
    loopIndex_ = -1;
    completed_ = false;
    completedLoops_ = 0;
    paused_ = false;
}

void Tween::complete() {
    if (killed_ || loops_ < 0) return;
    goTo(fullDuration());
    // A nested tween is left alive, since its sequence may rewind and play it again.
    if (completed_ && autoKill_ && !parent_) kill(false);
}

void Tween::rewind() {
    if (killed_) return;
    if (started_) reset();
    pos_ = 0;
    loopIndex_ = -1;
    completed_ = false;
    completedLoops_ = 0;
    paused_ = true;
}

void Tween::gotoTime(float t) {
    goTo(t);
    if (completed_ && autoKill_ && !parent_ && !killed_) kill(false);
}

void Tweener::evaluate(double local, bool backward, bool) {
    float t = fraction(local, backward);
    apply_(tween::evaluate(ease_, t), t);
}

void Tweener::reset() {
    if (!targetAlive()) return;
    // Fractions of 0 put the start values back through the same function that animates.
    apply_(0, 0);
}

TweenPtr start(TweenPtr t) {
    Tweens::inst().add(t);
    return t;
}

}  // namespace tween
