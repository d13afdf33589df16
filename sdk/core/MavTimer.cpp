/*
 * Provides timers whose callbacks run from a service hooked into the engine's UiTimers phase. The
 * create, callLater and callLoop forms all end in one create, which builds the timer and, when
 * autoStart is set, starts it. start registers an entry with the service, and the service calls
 * fire through that entry. The timer goes by unscaled time, so a changed time scale does not slow
 * it down.
 */
#include "sdk/core/MavTimer.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/Time.h"

MavTimerService::MavTimerService() {
    hook_ = engine::Host::current()->addHook(engine::Phase::UiTimers,
                                             [this] { tick(engine::Time::unscaledDeltaTime()); });
}

MavTimerService::~MavTimerService() {
    markDead();
    // The host may already be gone when the service is destroyed, and then there is no hook to
    // remove.
    if (auto* h = engine::Host::current()) h->removeHook(hook_);
}

MavTimerService* MavTimerService::inst() {
    auto* host = engine::Host::current();
    return host ? &host->service<MavTimerService>() : nullptr;
}

MavTimer::MavTimer(Key, float interval, int repeat, TimerCallback callback, const engine::Lifetime* caller)
    : user_(std::move(callback)), interval_(interval), repeat_(repeat) {
    if (caller && caller->alive()) {
        // The token is kept in place of the caller pointer, so the check in the callback works
        // after the caller has been destroyed. The check is made only when the timer fires: until
        // then a timer with a dead owner stays registered.
        owner_ = caller->lifeToken();
        callback_ = [this] {
            if (owner_->alive) {
                if (user_) user_(*this);
            } else {
                stop();
                // With callback_ cleared the timer is finished for good, and a later start only
                // logs a warning. After a plain stop, callback_ is kept and start works again.
                callback_ = nullptr;
            }
        };
    } else {
        callback_ = [this] {
            if (user_) user_(*this);
        };
    }
}

std::shared_ptr<MavTimer> MavTimer::create(float interval, int repeat, TimerCallback callback,
                                           const engine::Lifetime* caller, bool autoStart) {
    auto timer = std::make_shared<MavTimer>(Key{}, interval, repeat, std::move(callback), caller);
    // Starting has to wait until make_shared has returned, because start uses shared_from_this,
    // which needs an owning shared_ptr.
    if (autoStart) timer->start();
    return timer;
}

std::shared_ptr<MavTimer> MavTimer::create(float interval, int repeat, Callback callback,
                                           const engine::Lifetime* caller, bool autoStart) {
    TimerCallback wrapped;
    // An empty callback is left unwrapped so that the check on user_ still sees it as empty; a
    // wrapper around it would throw at each firing.
    if (callback) wrapped = [cb = std::move(callback)](MavTimer&) { cb(); };
    return create(interval, repeat, std::move(wrapped), caller, autoStart);
}

std::shared_ptr<MavTimer> MavTimer::callLater(float time, Callback cb, const engine::Lifetime* caller) {
    return create(time, 1, std::move(cb), caller);
}
std::shared_ptr<MavTimer> MavTimer::callLater(float time, TimerCallback cb, const engine::Lifetime* caller) {
    return create(time, 1, std::move(cb), caller);
}
std::shared_ptr<MavTimer> MavTimer::callLoop(float delta, int repeat, Callback cb, const engine::Lifetime* caller) {
    return create(delta, repeat, std::move(cb), caller);
}
std::shared_ptr<MavTimer> MavTimer::callLoop(float delta, int repeat, TimerCallback cb,
                                             const engine::Lifetime* caller) {
    return create(delta, repeat, std::move(cb), caller);
}
std::shared_ptr<MavTimer> MavTimer::callLoop(float delta, Callback cb, const engine::Lifetime* caller) {
    return create(delta, 0, std::move(cb), caller);
}
std::shared_ptr<MavTimer> MavTimer::callLoop(float delta, TimerCallback cb, const engine::Lifetime* caller) {
    return create(delta, 0, std::move(cb), caller);
}
std::shared_ptr<MavTimer> MavTimer::callLoopFrame(Callback cb, const engine::Lifetime* caller) {
    // One millisecond is shorter than a frame at usual rates (about 16.7 ms at 60 frames a
    // second), so the interval has passed by the next tick.
    return create(0.001f, 0, std::move(cb), caller);
}
std::shared_ptr<MavTimer> MavTimer::callLoopFrame(TimerCallback cb, const engine::Lifetime* caller) {
    return create(0.001f, 0, std::move(cb), caller);
}

// The handle alone is not enough: it stays set when the service drops an entry by itself, so the
// service is asked whether the entry still exists.
bool MavTimer::running() const { return service_ && handle_ && service_->exists(handle_); }

void MavTimer::start() {
    if (!callback_) {
        engine::Log::warning("Timer已失效");
        return;
    }
    // Starting a running timer changes nothing; to begin its interval again, call stop first.
    if (running()) return;
    auto* service = MavTimerService::inst();
    if (!service) {
        engine::Log::error("MavTimer: no running host");
        return;
    }
    service_ = service;
    // The entry keeps the timer alive while it is registered.
    std::shared_ptr<MavTimer> self = shared_from_this();
    // Because the entry holds the timer, the caller may drop the returned pointer and the timer
    // still fires. A caller that wants to stop it from outside has to keep the pointer.
    handle_ = service->add(interval_, repeat_, [self] { self->fire(); });
}

void MavTimer::stop() {
    if (service_ && handle_) service_->remove(handle_);
    // Zero marks the timer as unregistered, so a second stop does nothing.
    handle_ = 0;
}

void MavTimer::fire() {
    if (!callback_) return;
    auto keep = shared_from_this();  // stop() inside the callback releases the entry
    auto work = callback_;           // the work may clear callback_ while it runs
    // A failing callback is logged and does not reach the service's tick. It does not stop the
    // timer either, so a repeating one fires again.
    try {
        work();
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("MavTimer callback failed: ") + engine::cutForLog(e.what()));
    } catch (...) {
        engine::Log::warning("MavTimer callback failed");
    }
}
