#pragma once
// The thread pool of the SDK's work queues: a fixed set of worker threads running posted
// tasks first in, first out. Tasks must not touch engine objects.
#include <functional>

struct MavThreadPool {
    // Threads in the pool.
    static int size();
    // Queues the task; a task that throws is logged as an engine error.
    static void post(std::function<void()> task);
    // Runs every queued task (including those they post) to the end, then stops the
    // threads; the next post starts them again.
    static void shutdown();
};
