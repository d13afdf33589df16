#pragma once
// Routines: C++20 coroutines hosted by a component and resumed once per frame.
//   engine::Routine blink(Light* l) { while (true) { co_await engine::WaitSeconds{0.5f}; ... } }
//   comp->startRoutine(blink(light));
// WaitSeconds counts real (unscaled) time, so routines keep running at time scale 0.
// A routine ends when its host component is destroyed; it is not resumed while the
// host is inactive. A WaitUntil must be a named local (see await_transform below). Do not write routines as capturing lambdas (captures die with the
// lambda object); use functions or member functions.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

class Component;

struct WaitSeconds {
    float seconds;
};
struct WaitFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        double resumeAt = -1;          // real time; -1 when not waiting on time
        int64_t resumeFrame = -1;      // frame number; -1 when not waiting on a frame
        std::function<bool()> until;   // condition; empty when none

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitFrame);
        // Takes the wait by reference only: g++ 12 destroys temporaries that have
        // destructors inside a co_await expression twice, so name the wait first:
        //   engine::WaitUntil ready{[this] { return loaded; }};
        //   co_await ready;
        std::suspend_always await_transform(const WaitUntil& w);
        std::suspend_always await_transform(WaitUntil&& w) = delete;
        bool ready() const;
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool done() const { return !h_ || h_.done(); }
    // Resumes when its wait is over; returns false once finished.
    bool tick();
    void resume();

private:
    std::coroutine_handle<promise_type> h_;
};

// Runs the routines of one host. Entries started during a pass are first resumed next frame.
class RoutineRunner {
public:
    int start(Component* host, Routine r);
    void stop(int id);
    void stopAll(const Component* host);
    void tick();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        int id;
        const Component* hostPtr;
        Ref<Component> host;
        std::unique_ptr<Routine> routine;
        bool stopped = false;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine
