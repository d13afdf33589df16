#pragma once
// Framework timers: a call made once or repeatedly after an interval of real time, on the
// UI toolkit's timer service (so they keep running while the time scale is 0). A timer
// with an owner stops by itself at its first tick after the owner is gone and becomes
// invalid: start() then only logs "Timer已失效".
//
// Timers are shared objects: the service keeps a running timer alive, so the handle the
// factories return may be dropped (fire and forget).
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/Ref.h"
#include "platform/ui/TimerService.h"

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void()>;
    using SelfCallback = std::function<void(Timer&)>;
    using Ptr = std::shared_ptr<Timer>;

    static constexpr float kFrameInterval = 0.001f;

    // The constructor: created stopped unless autoStart. `caller` may be null (no owner).
    static Ptr create(float interval, int32_t repeat, Callback callback, const engine::Lifetime* caller,
                      bool autoStart);
    static Ptr create(float interval, int32_t repeat, SelfCallback callback, const engine::Lifetime* caller,
                      bool autoStart);

    static Ptr callLater(float time, Callback callback, const engine::Lifetime* caller = nullptr);
    static Ptr callLater(float time, SelfCallback callback, const engine::Lifetime* caller = nullptr);
    static Ptr callLoop(float delta, Callback callback, const engine::Lifetime* caller = nullptr);
    static Ptr callLoop(float delta, SelfCallback callback, const engine::Lifetime* caller = nullptr);
    static Ptr callLoop(float delta, int32_t repeat, Callback callback, const engine::Lifetime* caller = nullptr);
    static Ptr callLoop(float delta, int32_t repeat, SelfCallback callback, const engine::Lifetime* caller = nullptr);
    static Ptr callLoopFrame(Callback callback, const engine::Lifetime* caller = nullptr);
    static Ptr callLoopFrame(SelfCallback callback, const engine::Lifetime* caller = nullptr);

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    // Registers with the timer service unless it is already registered (the elapsed time
    // is then kept). An invalid timer only logs "Timer已失效".
    void start();
    // Removes the timer from the service; a stopped timer may be started again.
    void stop();

    // Registered with the timer service.
    bool running() const;
    // False once the owner was found gone.
    bool valid() const { return valid_; }

    float interval = 0;
    int32_t repeat = 0;

private:
    struct Key {};

public:
    explicit Timer(Key) {}

private:
    void init(float interval, int32_t repeat, Callback callback, const engine::Lifetime* caller, bool autoStart);
    void tick();
    ui::TimerService* service() const;

    // The user's callback, run at each tick while the owner (when there is one) exists.
    Callback action_;
    bool valid_ = false;  // false once the owner was found gone
    std::shared_ptr<engine::LifeToken> owner_;
    ui::TimerService::Handle handle_ = 0;
    engine::Host* host_ = nullptr;
    ui::Timers* timers_ = nullptr;
};

using TimerPtr = Timer::Ptr;
