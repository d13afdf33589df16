#pragma once
// A queue of parameterless tasks run on the SDK thread pool, at most maxRunThreadNum at
// once, started in the order added. A task that throws is logged and the queue goes on.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

using MavAsyncQueueEventHandler = std::function<void()>;

class MavAsyncQueue {
public:
    static inline const std::string TAG = "Tools/MavAsyncQueue";

    explicit MavAsyncQueue(int maxRunThreadNum);
    // Waits until every task added has run.
    ~MavAsyncQueue();
    MavAsyncQueue(const MavAsyncQueue&) = delete;
    MavAsyncQueue& operator=(const MavAsyncQueue&) = delete;

    void addAsyncTask(MavAsyncQueueEventHandler handler);
    // True when no task waits (running tasks do not count).
    bool IsEmpty();
    // Tasks running now.
    int runningCount();

private:
    // Hands waiting tasks to the pool while fewer than maxRunThreadNum run; called with
    // lockIsWorking held (lock order: lockIsWorking, then lockObj).
    void startRunners();
    void runTask(MavAsyncQueueEventHandler task);

    int maxRunThreadNum;
    std::mutex lockObj;
    std::deque<MavAsyncQueueEventHandler> queue;
    std::mutex lockIsWorking;
    int IsWorkingNum = 0;
    std::condition_variable idle_;  // with lockIsWorking
};
