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
    e.fresh = ticking_;
    entries_.push_back(std::move(e));
    return id;
}

void TimerService::remove(Handle h) {
    for (auto& e : entries_)
        if (e.id == h) e.removed = true;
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
    for (auto& e : entries_) e.removed = true;
}

void TimerService::tick(float dt) {
    ticking_ = true;
    ++depth_;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // Index access: callbacks may add entries (appended; the running one stays put).
        if (entries_[i].removed || entries_[i].fresh) continue;
        entries_[i].elapsed += dt;
        if (entries_[i].elapsed + 1e-7 < entries_[i].interval) continue;
        double over = entries_[i].elapsed - entries_[i].interval;
        entries_[i].elapsed = std::min<double>(over, kMaxCarry);
        entries_[i].calls++;
        bool last = entries_[i].repeat > 0 && entries_[i].calls >= entries_[i].repeat;
        if (last) entries_[i].removed = true;
        // Called in place: removal only marks the entry, and entries leave at the end of
        // the outermost pass.
        try {
            entries_[i].cb();
        } catch (const std::exception& ex) {
            engine::Log::error(std::string("timer callback failed: ") + ex.what());
        } catch (...) {
            engine::Log::error("timer callback failed");
        }
    }
    if (--depth_ == 0)
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                       entries_.end());
    for (auto& e : entries_) e.fresh = false;
    ticking_ = false;
}

Timers::Timers() {
    hook_ = engine::Host::current()->addHook(engine::Phase::UiTimers, [this] { tick(engine::Time::unscaledDeltaTime()); });
}

Timers::~Timers() {
    if (auto* h = engine::Host::current()) h->removeHook(hook_);
}

Timers& Timers::inst() { return engine::Host::current()->service<Timers>(); }

}  // namespace ui
