#pragma once
// SDK timers: one-shot and repeating callbacks in seconds of real time (the time scale
// does not affect them), on the SDK's own timer service, optionally bound to an owner
// whose destruction ends the timer for good.
#include <functional>
#include <memory>

#include "platform/engine/Host.h"
#include "platform/engine/Ref.h"
#include "platform/ui/TimerService.h"

// The SDK's own instance of the toolkit's timer service, ticked once per frame by the
// frame's real time.
class MavTimerService : public engine::Service, public engine::Lifetime, public ui::TimerService {
public:
    MavTimerService();
    ~MavTimerService() override;
    // The instance of the current host (null without one).
    static MavTimerService* inst();

private:
    int hook_ = 0;
};

class MavTimer : public std::enable_shared_from_this<MavTimer> {
public:
    using Callback = std::function<void()>;
    using TimerCallback = std::function<void(MavTimer&)>;

    // The timer for `repeat` calls (0 = without end) every `interval` seconds; bound to
    // `caller` when it is given and alive now. Starts at once with autoStart.
    static std::shared_ptr<MavTimer> create(float interval, int repeat, Callback callback,
                                            const engine::Lifetime* caller = nullptr, bool autoStart = true);
    static std::shared_ptr<MavTimer> create(float interval, int repeat, TimerCallback callback,
                                            const engine::Lifetime* caller = nullptr, bool autoStart = true);

    static std::shared_ptr<MavTimer> callLater(float time, Callback callback, const engine::Lifetime* caller = nullptr);
    static std::shared_ptr<MavTimer> callLater(float time, TimerCallback callback, const engine::Lifetime* caller = nullptr);
    static std::shared_ptr<MavTimer> callLoop(float delta, int repeat, Callback callback,
                                              const engine::Lifetime* caller = nullptr);
    static std::shared_ptr<MavTimer> callLoop(float delta, int repeat, TimerCallback callback,
                                              const engine::Lifetime* caller = nullptr);
    static std::shared_ptr<MavTimer> callLoop(float delta, Callback callback, const engine::Lifetime* caller = nullptr);
    static std::shared_ptr<MavTimer> callLoop(float delta, TimerCallback callback,
                                              const engine::Lifetime* caller = nullptr);
    // Every frame (a 0.001 s interval).
    static std::shared_ptr<MavTimer> callLoopFrame(Callback callback, const engine::Lifetime* caller = nullptr);
    static std::shared_ptr<MavTimer> callLoopFrame(TimerCallback callback, const engine::Lifetime* caller = nullptr);

    // Registers the timer unless it is dead ("Timer已失效") or already registered.
    void start();
    // Unregisters it; it may be started again.
    void stop();

    float interval() const { return interval_; }
    int repeat() const { return repeat_; }
    // Its owner was destroyed: it never fires again.
    bool dead() const { return !callback_; }
    bool running() const;

private:
    struct Key {};

public:
    MavTimer(Key, float interval, int repeat, TimerCallback callback, const engine::Lifetime* caller);

private:
    void fire();

    std::function<void()> callback_;  // the service entry's work; empty once dead
    TimerCallback user_;
    std::shared_ptr<engine::LifeToken> owner_;
    float interval_;
    int repeat_;
    engine::Ref<MavTimerService> service_;
    ui::TimerService::Handle handle_ = 0;
};
