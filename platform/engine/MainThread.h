#pragma once
// Work posted from other threads (HTTP transport, SDK work queues) runs on the main
// thread, drained once per frame right after input. post() is thread-safe.
#include <functional>

namespace engine {

struct MainThread {
    static void post(std::function<void()> fn);
    // Runs everything posted so far; work posted meanwhile waits for the next drain.
    static void drain();
    static size_t pending();
    static void clear();
};

}  // namespace engine
