#pragma once
// A queue of items handed to the UserWork subscribers on the SDK thread pool by one
// worker: strictly one after another on the worker's thread (WorkSequential), or each
// item as its own pool task (the default). Subscribers run off the main thread and must
// not touch engine objects.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "sdk/core/MavLog.h"
#include "sdk/core/MavThreadPool.h"

template <class T>
class MavEnqueueEventArgs {
public:
    explicit MavEnqueueEventArgs(T item) : Item(std::move(item)) {}
    T Item;
};

template <class T>
class MavWorkQueue {
public:
    using Subscriber = std::function<void(MavWorkQueue<T>& sender, const MavEnqueueEventArgs<T>& args)>;
    static inline const std::string TAG = "Tools/MavWorkQueue";

    MavWorkQueue() : subscribers_(std::make_shared<const List>()) {}
    // The capacity is a hint only.
    explicit MavWorkQueue(size_t capacity) : MavWorkQueue() { (void)capacity; }
    // Waits until the worker and the item tasks it started are done.
    ~MavWorkQueue() {
        std::unique_lock<std::mutex> lock(lock_);
        idle_.wait(lock, [this] { return !IsWorking && tasksInFlight_ == 0; });
    }
    MavWorkQueue(const MavWorkQueue&) = delete;
    MavWorkQueue& operator=(const MavWorkQueue&) = delete;

    // UserWork subscription, safe from any thread; a change applies from the next item.
    int subscribe(Subscriber s) {
        int id = nextId_.fetch_add(1);
        auto current = subscribers_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->emplace_back(id, s);
            if (subscribers_.compare_exchange_weak(current, std::shared_ptr<const List>(next))) return id;
        }
    }
    void unsubscribe(int id) {
        auto current = subscribers_.load();
        for (;;) {
            auto next = std::make_shared<List>();
            for (auto& e : *current)
                if (e.first != id) next->push_back(e);
            if (subscribers_.compare_exchange_weak(current, std::shared_ptr<const List>(next))) return;
        }
    }

    bool WorkSequential() const { return isOneThread.load(); }
    void setWorkSequential(bool on) { isOneThread.store(on); }

    // Null pointer-like items are refused with a log.
    void EnqueueItem(T item) {
        if (isNull(item)) {
            MavLog::logError(TAG, "EnqueueItem item 不能为空");
            return;
        }
        std::lock_guard<std::mutex> lock(lock_);
        queue.push_back(std::move(item));
        if (!IsWorking) {
            IsWorking = true;
            MavThreadPool::post([this] { work(); });
        }
    }

    // True when no item waits.
    bool IsEmpty() {
        std::lock_guard<std::mutex> lock(lock_);
        return queue.empty();
    }
    bool isWorking() {
        std::lock_guard<std::mutex> lock(lock_);
        return IsWorking;
    }

private:
    using List = std::vector<std::pair<int, Subscriber>>;

    static bool isNull(const T& item) {
        if constexpr (requires { item == nullptr; }) return item == nullptr;
        else return false;
    }

    void notifySubscribers(const T& item) {
        auto subs = subscribers_.load();
        MavEnqueueEventArgs<T> args(item);
        for (auto& [id, s] : *subs) s(*this, args);
    }

    // The worker: takes items until none waits; the emptiness check and the clearing of
    // the working flag happen under one lock, so no item is left behind.
    void work() {
        for (;;) {
            T item;
            {
                std::lock_guard<std::mutex> lock(lock_);
                if (queue.empty()) {
                    IsWorking = false;
                    idle_.notify_all();
                    return;
                }
                item = std::move(queue.front());
                queue.pop_front();
            }
            if (isNull(item)) continue;
            if (isOneThread.load()) {
                try {
                    notifySubscribers(item);
                } catch (const std::exception& e) {
                    endAfterFailure(e.what());
                    return;
                } catch (...) {
                    endAfterFailure("unknown error");
                    return;
                }
            } else {
                {
                    std::lock_guard<std::mutex> lock(lock_);
                    tasksInFlight_++;
                }
                MavThreadPool::post([this, item = std::move(item)] {
                    try {
                        notifySubscribers(item);
                    } catch (const std::exception& e) {
                        MavLog::logError(TAG, std::string("UserWork 发生错误") + e.what());
                    } catch (...) {
                        MavLog::logError(TAG, "UserWork 发生错误");
                    }
                    std::lock_guard<std::mutex> lock(lock_);
                    tasksInFlight_--;
                    idle_.notify_all();
                });
            }
        }
    }

    // A subscriber failed in sequential mode: the worker ends; the items still waiting
    // are handled when the next item is enqueued.
    void endAfterFailure(const std::string& what) {
        {
            std::lock_guard<std::mutex> lock(lock_);
            IsWorking = false;
            idle_.notify_all();
        }
        MavLog::logError(TAG, "UserWork 发生错误" + what);
    }

    std::mutex lock_;  // guards queue, IsWorking and tasksInFlight_
    std::condition_variable idle_;
    std::deque<T> queue;
    bool IsWorking = false;
    int tasksInFlight_ = 0;
    std::atomic<bool> isOneThread{false};
    std::atomic<std::shared_ptr<const List>> subscribers_;
    std::atomic<int> nextId_{1};
};
