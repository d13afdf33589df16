/*
 * Runs posted tasks on worker threads that share one queue. The first post starts the threads,
 * each of which loops in work, taking the front task under the mutex and running it outside. stop
 * lets them drain the queue, joins them and leaves the pool ready to start again.
 */
#include "sdk/core/MavThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"

namespace {

struct Pool {
    // Guards tasks, threads and stopping; hold it for each access to them.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    std::vector<std::thread> threads;
    bool stopping = false;

    ~Pool() { stop(); }

    static int count() {
        unsigned hw = std::thread::hardware_concurrency();
        // hardware_concurrency may return 0 when the number is unknown, which gives 4 threads; 6
        // stays 6 and 16 becomes 8.
        return static_cast<int>(std::clamp(hw, 4u, 8u));
    }

    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !tasks.empty(); });
                if (tasks.empty()) return;  // stopping and nothing left
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            // An exception leaving a thread's function would end the process, so it is caught here
            // and the worker goes on with the next task.
            try {
                task();
            } catch (const std::exception& e) {
                engine::Log::error(std::string("MavThreadPool task failed: ") + engine::cutForLog(e.what()));
            } catch (...) {
                engine::Log::error("MavThreadPool task failed");
            }
        }
    }

    void post(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            tasks.push_back(std::move(task));
            // While stopping, the threads being joined still drain the queue.
            if (threads.empty() && !stopping) {
                for (int i = 0; i < count(); ++i) threads.emplace_back([this] { work(); });
            }
        }
        wake.notify_one();
    }

    void stop() {
        std::vector<std::thread> joining;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            // The threads are taken out under the lock but joined without it, since the workers
            // need the mutex to drain the queue. For the same reason stop must not be called from
            // a task: a worker cannot join itself.
            joining.swap(threads);
        }
        wake.notify_all();
        for (auto& t : joining) t.join();
        std::lock_guard<std::mutex> lock(mutex);
        stopping = false;
    }
};

Pool g_pool;
// The variable exists only for its initialiser, which registers the shutdown.
const bool registered = engine::StaticReset::add("MavThreadPool", [] { MavThreadPool::shutdown(); });

}  // namespace

int MavThreadPool::size() { return Pool::count(); }
void MavThreadPool::post(std::function<void()> task) { g_pool.post(std::move(task)); }
void MavThreadPool::shutdown() { g_pool.stop(); }
