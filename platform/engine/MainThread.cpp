/*
 * Queues tasks under a mutex and runs them in posting order with the mutex released, so a task may
 * call post() itself without deadlock.
 */
#include "platform/engine/MainThread.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void MainThread::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.push_back(std::move(fn));
}

void MainThread::drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        work.swap(g_queue);
    }
    for (auto& fn : work) {
        // A std::exception ends just the task that threw it; the rest of the batch still runs.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::error(std::string("main-thread task failed: ") + e.what());
        }
    }
}

size_t MainThread::pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_queue.size();
}

// Drops waiting tasks only; a batch drain() has already taken runs on.
void MainThread::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.clear();
}

}  // namespace engine
