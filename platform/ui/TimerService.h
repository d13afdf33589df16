#pragma once
// The UI toolkit's timer service: callbacks at an interval of real time (unaffected by
// the time scale). Rules:
//  - an entry fires at most once per frame, and carries over at most 0.03 s of overdue
//    time into its next interval;
//  - `repeat` counts the calls (0 = endless); the entry is removed after the last;
//  - entries added during a pass are first considered in the next pass;
//  - a callback that throws is logged and the other entries still run.
// The UI's own instance lives on the Host (Host::service<ui::Timers>()) and runs in the
// UiTimers phase; other users (the SDK) make their own instance and tick it themselves.
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/engine/Host.h"

namespace ui {

class TimerService {
public:
    using Callback = std::function<void()>;
    using Handle = uint64_t;

    static constexpr float kMaxCarry = 0.03f;

    // First call after `interval` seconds, then every `interval` seconds.
    Handle add(float interval, int repeat, Callback cb);
    void remove(Handle h);
    bool exists(Handle h) const;
    size_t count() const;
    void clear();
    // Advances every entry by dt seconds of real time.
    void tick(float dt);

private:
    struct Entry {
        Handle id = 0;
        float interval = 0;
        int repeat = 0;
        int calls = 0;
        double elapsed = 0;
        Callback cb;
        bool removed = false;
        bool fresh = true;  // added during the current pass
    };
    void markRemoved(Entry& e);
    // A deque: entries added by a callback leave the running callback where it is.
    std::deque<Entry> entries_;
    size_t removed_ = 0;  // entries marked removed and not yet erased
    size_t fresh_ = 0;    // entries marked fresh
    Handle next_ = 1;
    bool ticking_ = false;
    int depth_ = 0;
};

// The UI toolkit's instance, ticked by the Host in the UiTimers phase.
class Timers : public engine::Service, public TimerService {
public:
    Timers();
    ~Timers() override;
    // The instance of the current host.
    static Timers& inst();

private:
    int hook_ = 0;
};

}  // namespace ui
