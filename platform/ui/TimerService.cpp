/*
 * Keeps callbacks in one deque that each tick walks in order of adding. Removal has two steps: an
 * entry is marked at once, which hides it from exists() and count(), and erased when the outermost
 * pass ends. Timers ties such a service to the host with a hook that passes the unscaled frame
 * time.
 */
#include "platform/ui/TimerService.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace ui {

TimerService::Handle TimerService::add(float interval, int repeat, Callback cb) {
    Handle id = next_++;
    Entry e;
    e.id = id;
    e.interval = interval < 0 ? 0 : interval;
    e.repeat = repeat < 0 ? 0 : repeat;
    e.cb = std::move(cb);
    // Only an entry added from inside a pass is held back; one added between passes takes part in
    // the very next tick.
    e.fresh = ticking_;
    if (e.fresh) ++fresh_;
    entries_.push_back(std::move(e));
    return id;
}

void TimerService::remove(Handle h) {
    for (auto& e : entries_)
        if (e.id == h) markRemoved(e);
}

bool TimerService::exists(Handle h) const {
    for (auto& e : entries_)
        if (e.id == h && !e.removed) return true;
    return false;
}

size_t TimerService::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void TimerService::clear() {
    for (auto& e : entries_) markRemoved(e);
}

void TimerService::tick(float dt) {
    ticking_ = true;
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // By index: callbacks may add entries (appended; a deque keeps the others where
        // they are, references included).
        Entry& e = entries_[i];
        if (e.removed || e.fresh) continue;
        e.elapsed += dt;
        // The tolerance lets a sum of frame times that lands a hair under the interval fire now
        // instead of a frame later.
        if (e.elapsed + 1e-7 < e.interval) continue;
        double over = e.elapsed - e.interval;
        // With interval 1 and elapsed 1.2, 0.2 is overdue but only 0.03 is kept, so the next call
        // is due after 0.97 s.
        e.elapsed = std::min<double>(over, kMaxCarry);
        e.calls++;
        // Marked before the call, so during its last call the entry's own handle no longer exists
        // for callers.
        if (e.repeat > 0 && e.calls >= e.repeat) markRemoved(e);
        // Called in place: removal only marks the entry, and entries leave at the end of
        // the outermost pass.
        try {
            e.cb();
        } catch (const std::exception& ex) {
            engine::Log::error(std::string("timer callback failed: ") + ex.what());
        } catch (...) {
            engine::Log::error("timer callback failed");
        }
    }
    // Erasing in a nested pass would destroy callbacks that are still running and shift the
    // indexes of the outer loop.
    if (--depth_ == 0 && removed_ > 0) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                       entries_.end());
        removed_ = 0;
    }
    if (fresh_ > 0) {
        for (auto& e : entries_) e.fresh = false;
        fresh_ = 0;
    }
    ticking_ = false;
}

void TimerService::markRemoved(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    ++removed_;
}

Timers::Timers() {
    hook_ = engine::Host::current()->addHook(engine::Phase::UiTimers, [this] { tick(engine::Time::unscaledDeltaTime()); });
}

Timers::~Timers() {
    if (auto* h = engine::Host::current()) h->removeHook(hook_);
}

Timers& Timers::inst() { return engine::Host::current()->service<Timers>(); }

}  // namespace ui
