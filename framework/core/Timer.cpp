/*
 * Wraps one entry of the UI timer service in a shared object. The factories build the timer and
 * pass its settings to init(), which may call start(); the service then calls tick(), which checks
 * the owner before running the callback. start() records the host, service and handle together,
 * and stop() and running() reach the service through service(), which checks that those pointers
 * still apply.
 */
#include "framework/core/Timer.h"

#include "platform/engine/Log.h"

namespace {
Timer::Callback bindSelf(Timer* self, Timer::SelfCallback cb) {
    // An empty callback stays empty so that tick() can skip it; once wrapped, it would throw
    // std::bad_function_call when called.
    if (!cb) return {};
    return [self, cb = std::move(cb)] { cb(*self); };
}
}  // namespace

Timer::Ptr Timer::create(float interval, int32_t repeat, Callback callback, const engine::Lifetime* caller,
                         bool autoStart) {
    auto t = std::make_shared<Timer>(Key{});
    // Must follow make_shared: start() calls shared_from_this(), which throws when no shared_ptr
    // owns the object yet.
    t->init(interval, repeat, std::move(callback), caller, autoStart);
    return t;
}

Timer::Ptr Timer::create(float interval, int32_t repeat, SelfCallback callback, const engine::Lifetime* caller,
                         bool autoStart) {
    auto t = std::make_shared<Timer>(Key{});
    // The timer outlives every call of its own callback, so a plain pointer is safe here.
    t->init(interval, repeat, bindSelf(t.get(), std::move(callback)), caller, autoStart);
    return t;
}

Timer::Ptr Timer::callLater(float time, Callback cb, const engine::Lifetime* caller) {
    return create(time, 1, std::move(cb), caller, true);
}
Timer::Ptr Timer::callLater(float time, SelfCallback cb, const engine::Lifetime* caller) {
    return create(time, 1, std::move(cb), caller, true);
}
Timer::Ptr Timer::callLoop(float delta, Callback cb, const engine::Lifetime* caller) {
    return create(delta, 0, std::move(cb), caller, true);
}
Timer::Ptr Timer::callLoop(float delta, SelfCallback cb, const engine::Lifetime* caller) {
    return create(delta, 0, std::move(cb), caller, true);
}
Timer::Ptr Timer::callLoop(float delta, int32_t repeat, Callback cb, const engine::Lifetime* caller) {
    return create(delta, repeat, std::move(cb), caller, true);
}
Timer::Ptr Timer::callLoop(float delta, int32_t repeat, SelfCallback cb, const engine::Lifetime* caller) {
    return create(delta, repeat, std::move(cb), caller, true);
}
Timer::Ptr Timer::callLoopFrame(Callback cb, const engine::Lifetime* caller) {
    return create(kFrameInterval, 0, std::move(cb), caller, true);
}
Timer::Ptr Timer::callLoopFrame(SelfCallback cb, const engine::Lifetime* caller) {
    return create(kFrameInterval, 0, std::move(cb), caller, true);
}

// A registered timer is held by its own service entry, so nothing is left to unregister here.
Timer::~Timer() = default;

void Timer::init(float interval_, int32_t repeat_, Callback callback, const engine::Lifetime* caller,
                 bool autoStart) {
    interval = interval_;
    repeat = repeat_;
    action_ = std::move(callback);
    // The token is shared, so its alive flag can still be read after the owner is destroyed.
    if (caller) owner_ = caller->lifeToken();
    valid_ = true;
    if (autoStart) start();
}

ui::TimerService* Timer::service() const {
    // Only the service of the host the timer was started on, while that host is current.
    if (!timers_ || engine::Host::current() != host_) return nullptr;
    // host_ is dereferenced only now that it is known to be the current host.
    if (host_->findService<ui::Timers>() != timers_) return nullptr;
    return timers_;
}

bool Timer::running() const {
    auto* s = service();
    // handle_ is not cleared when the repeats run out, so the service has the final word.
    return s && handle_ != 0 && s->exists(handle_);
}

void Timer::start() {
    if (!valid_) {
        engine::Log::warning("Timer已失效");
        return;
    }
    if (running()) return;
    host_ = engine::Host::current();
    timers_ = &ui::Timers::inst();
    // The service's entry keeps the timer alive while it is registered.
    handle_ = timers_->add(interval, repeat, [self = shared_from_this()] { self->tick(); });
}

void Timer::stop() {
    if (!valid_) return;
    if (auto* s = service(); s && handle_ != 0) s->remove(handle_);
    handle_ = 0;
}

void Timer::tick() {
    if (!valid_) return;
    // With an owner, the owner must still exist; once it is gone the timer stops for good.
    if (owner_ && !owner_->alive) {
        // Has to come before valid_ is cleared, because stop() does nothing on an invalid timer
        // and the entry would stay registered.
        stop();
        valid_ = false;
        return;
    }
    if (action_) action_();
}
