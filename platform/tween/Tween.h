#pragma once
// Tweens: a change over a duration after a delay, eased, looped, with callbacks.
//
// A tween made by the creation functions (Transforms.h, NodeTweens.h, Values.h,
// Sequence.h) starts at once: it advances in the Tweens phase of every frame by the game
// delta (real delta when it ignores the time scale). Start values are taken when the
// delay is over. A completed tween is killed unless auto-kill is off, in which case it
// stays at its end until restarted or killed. A tween with a target reads that target's
// liveness token first: once the target is destroyed or disposed the tween is killed
// quietly (no further change, no callbacks).
//
// Handles are shared pointers; calling a killed tween's methods is harmless.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/tween/Blocks.h"
#include "platform/tween/Callback.h"
#include "platform/tween/Ease.h"

namespace tween {

enum class LoopType { Restart, Yoyo };

class Sequence;
class Tweens;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = tween::Callback;
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings, chainable: t->setEase(Ease::BackOut).setDelay(0.05f).onComplete(...)
    Tween& setEase(Ease e) {
        ease_ = e;
        return *this;
    }
    Tween& setDelay(float d) {
        delay_ = d < 0 ? 0 : d;
        return *this;
    }
    // loops: 1 = once, -1 (or 0) = endless.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops <= 0 ? -1 : loops;
        loopType_ = type;
        return *this;
    }
    Tween& setIgnoreTimeScale(bool on = true) {
        ignoreTimeScale_ = on;
        return *this;
    }
    Tween& setAutoKill(bool on) {
        autoKill_ = on;
        return *this;
    }
    // The target used by the per-target queries and, with a token, the liveness check.
    Tween& setTarget(const void* key, std::shared_ptr<engine::LifeToken> life = nullptr);
    Tween& setTarget(const engine::Lifetime* owner) { return setTarget(owner, owner ? owner->lifeToken() : nullptr); }
    Tween& onComplete(Callback fn) {
        callbacks().complete = std::move(fn);
        return *this;
    }
    Tween& onUpdate(Callback fn) {
        callbacks().update = std::move(fn);
        updates_ = true;
        return *this;
    }
    Tween& onStepComplete(Callback fn) {
        callbacks().stepComplete = std::move(fn);
        return *this;
    }
    Tween& onKill(Callback fn) {
        callbacks().kill = std::move(fn);
        return *this;
    }

    // Control
    // Kills the tween; with complete it first jumps to its end (completion callback included).
    void kill(bool complete = false);
    void pause() { paused_ = true; }
    void play() { paused_ = false; }
    // Back to the start values and playing again (through the delay when asked).
    void restart(bool includeDelay = true);
    // Jumps to the end; a finite tween completes (and is killed when auto-kill is on).
    void complete();
    // Back to the start values, paused.
    void rewind();
    // Moves to a time (delay included) and applies it.
    void gotoTime(float t);

    // State
    bool isActive() const { return !killed_; }
    bool isPlaying() const { return !killed_ && !paused_ && !completed_; }
    bool isComplete() const { return completed_; }
    bool isPaused() const { return paused_; }
    bool isNested() const { return parent_ != nullptr; }
    float duration() const { return duration_; }
    float delay() const { return delay_; }
    // Delay plus every loop; infinite for endless loops.
    double fullDuration() const {
        if (loops_ < 0) return std::numeric_limits<double>::infinity();
        return static_cast<double>(delay_) + static_cast<double>(duration_) * loops_;
    }
    double elapsed() const { return pos_; }
    int completedLoops() const { return completedLoops_; }
    int loops() const { return loops_; }
    bool ignoresTimeScale() const { return ignoreTimeScale_; }
    Ease ease() const { return ease_; }
    const void* target() const { return target_; }
    // True when the tween has no liveness token or its target lives.
    bool targetAlive() const { return !life_ || life_->alive; }
    // This tween's target is `key`, or a live nested tween's is.
    virtual bool involves(const void* key) const { return key && target_ == key; }
    // Appends the targets of this tween and of the tweens nested in it.
    virtual void collectTargets(std::vector<const void*>& out) const {
        if (target_) out.push_back(target_);
    }

protected:
    explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
    // Takes the start values (once, when the delay is over).
    virtual void startup() {}
    // Applies the tween at `local` seconds into the current loop (already reversed for a
    // yoyo pass). `wrapped`: one or more loop ends were passed since the last call.
    virtual void evaluate(double local, bool backward, bool wrapped) = 0;
    // Applies the start values (restart, rewind).
    virtual void reset() {}
    // The raw fraction of the change at `local` seconds into a loop (evaluate's arguments).
    float fraction(double local, bool backward) const {
        return duration_ > 0 ? static_cast<float>(local / duration_) : (backward ? 0.0f : 1.0f);
    }
    // Moves to a position (delay included) and runs the callbacks that it passes.
    void goTo(double pos);
    // The same, for a caller that holds the tween for the whole call (the manager's list,
    // a sequence's entry): callbacks cannot drop its last handle.
    void goToHeld(double pos);
    // goToHeld's work once the tween is known to be live with a live target, `pos` already
    // within [0, fullDuration()].
    void goToClamped(double pos);
    // The rest of goToClamped, apart so that the common call stays small: `q` seconds past
    // the delay, where a loop starts or ends or the tween starts or completes.
    [[gnu::noinline]] void goToAcross(double q);
    // Advances a root tween by dt.
    void advance(float dt);
    // Killed without callbacks: the target is gone.
    void killQuietly() { killed_ = true; }
    void fire(const Callback& cb);

    // What every frame's advance reads comes first, together (a nested tween is read
    // through its sequence, and the flights of a large colony do not stay in the cache).
    float duration_;
    float delay_ = 0;
    int loops_ = 1;
    Ease ease_ = kDefaultEase;
    LoopType loopType_ = LoopType::Restart;
    bool started_ = false;
    bool completed_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool ignoreTimeScale_ = false;
    bool autoKill_ = true;
    bool updates_ = false;  // an update callback was set: the others' block is read every frame only then
    double pos_ = 0;
    int loopIndex_ = -1;
    int completedLoops_ = 0;
    std::shared_ptr<engine::LifeToken> life_;
    Sequence* parent_ = nullptr;
    // The callbacks, kept apart and made when the first is set: most tweens (those nested
    // in a flight) have none.
    struct Callbacks {
        Callback complete, update, stepComplete, kill;
    };
    struct DropCallbacks {
        void operator()(Callbacks* c) const noexcept;
    };
    std::unique_ptr<Callbacks, DropCallbacks> callbacks_;
    Callbacks& callbacks();
    void fire(Callback Callbacks::*slot) {
        if (callbacks_) fire((*callbacks_).*slot);
    }
    const void* target_ = nullptr;
    // The outermost sequence holding this tween, or the tween itself.
    Tween& root();

private:
    // Set by the manager that runs the tween: its order of registration and the targets
    // under which the manager has indexed it.
    Tweens* owner_ = nullptr;
    uint64_t order_ = 0;
    std::vector<const void*, blocks::Allocator<const void*>> indexKeys_;
    bool indexPending_ = false;  // added, waiting to be indexed with its whole tree
    friend class Sequence;
    friend class Tweens;
};

using TweenPtr = std::shared_ptr<Tween>;

// A tween whose effect is two functions: startup (take the start values) and apply
// (eased fraction, raw fraction). Building block of the creation functions.
class Tweener : public Tween {
public:
    using Startup = std::function<void()>;
    using Apply = std::function<void(float eased, float raw)>;
    Tweener(float duration, Startup startup, Apply apply)
        : Tween(duration), startup_(std::move(startup)), apply_(std::move(apply)) {}

protected:
    void startup() override {
        if (startup_) startup_();
    }
    void evaluate(double local, bool backward, bool wrapped) override;
    void reset() override;

private:
    Startup startup_;
    Apply apply_;
};

// A tween whose effect is an operation object `op` with op.startup() (take the start
// values) and op.apply(eased, raw), as Tweener's two functions, held in place.
template <class Op>
class TweenerOf : public Tween {
public:
    TweenerOf(float duration, Op op) : Tween(duration), op_(std::move(op)) {}

protected:
    void startup() override { op_.startup(); }
    void evaluate(double local, bool backward, bool) override {
        float t = fraction(local, backward);
        op_.apply(tween::evaluate(ease_, t), t);
    }
    void reset() override {
        if (targetAlive()) op_.apply(0, 0);
    }

private:
    Op op_;
};

// Registers a new tween with the current world's tween manager and returns it.
TweenPtr start(TweenPtr t);
template <class T>
std::shared_ptr<T> start(std::shared_ptr<T> t) {
    start(std::static_pointer_cast<Tween>(t));
    return t;
}

}  // namespace tween
