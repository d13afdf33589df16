/*
 * Drives coroutines through their waits. Each co_await stores one wait condition in the promise,
 * Routine::tick() resumes the coroutine once ready() accepts it, and RoutineRunner::tick() does
 * this for every entry whose host is active. Stopping only marks an entry; the runner's tick
 * removes it.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the current exception to learn its type. Nothing escapes to the caller, and the
        // routine then counts as finished.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::error("routine failed");
    }
}

// Each overload sets its own condition and clears the other two, because ready() tests them in a
// fixed order and a leftover one would win.
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    resumeAt = Time::unscaledTime() + w.seconds;
    resumeFrame = -1;
    until = nullptr;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
    resumeAt = -1;
    resumeFrame = Time::frameCount() + 1;
    until = nullptr;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(const WaitUntil& w) {
    resumeAt = -1;
    resumeFrame = -1;
    until = w.condition;
    return {};
}
bool Routine::promise_type::ready() const {
    // The small tolerance keeps floating-point rounding from delaying the resume by a frame.
    if (resumeAt >= 0) return Time::unscaledTime() + 1e-9 >= resumeAt;
    if (resumeFrame >= 0) return Time::frameCount() >= resumeFrame;
    if (until) return until();
    return true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}
Routine::~Routine() {
    // The final suspend keeps a finished coroutine's frame allocated, so it must be destroyed
    // here.
    if (h_) h_.destroy();
}
void Routine::resume() {
    if (h_ && !h_.done()) h_.resume();
}
bool Routine::tick() {
    if (done()) return false;
    if (h_.promise().ready()) h_.resume();
    return !done();
}

int RoutineRunner::start(Component* host, Routine r) {
    int id = nextId_++;
    auto routine = std::make_unique<Routine>(std::move(r));
    Routine* raw = routine.get();
    // Stored before the first resume, so a stopAll() made by the routine itself finds the entry.
    // The raw pointer stays valid if nested starts reallocate the vector, since the Routine lives
    // on the heap.
    entries_.push_back({id, host, Ref<Component>(host), std::move(routine)});
    raw->resume();  // runs at once up to its first wait
    return id;
}

// Marks without erasing: a routine may stop itself, and erasing would destroy its frame while it
// runs. size() includes the entry until the next tick.
void RoutineRunner::stop(int id) {
    for (auto& e : entries_)
        if (e.id == id) e.stopped = true;
}
void RoutineRunner::stopAll(const Component* host) {
    for (auto& e : entries_)
        if (e.hostPtr == host) e.stopped = true;
}

void RoutineRunner::tick() {
    // Fixing the count keeps routines started during this pass from being ticked before the next
    // one.
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        // Index access: a routine may start others, which appends and may reallocate.
        if (entries_[i].stopped) continue;
        Component* host = entries_[i].host.get();
        if (!host) {
            entries_[i].stopped = true;
            continue;
        }
        // Time waits run on while the host is inactive, so one that expired meanwhile resumes on
        // the first tick after reactivation.
        if (!host->isActiveAndEnabled()) continue;
        Routine* r = entries_[i].routine.get();
        if (!r->tick()) entries_[i].stopped = true;
    }
    // Catches routines that finished within start() and hosts lost during the loop above.
    for (auto& e : entries_)
        if (!e.stopped && (!e.host.get() || e.routine->done())) e.stopped = true;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.stopped; }),
                   entries_.end());
}

}  // namespace engine
