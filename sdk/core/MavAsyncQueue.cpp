/*
 * Takes tasks through a waiting deque into MavThreadPool. Adding a task and finishing one both
 * call startRunners, so each finished task makes room for the next without a dedicated thread. The
 * deque is guarded by lockObj and the running count by lockIsWorking.
 */
#include "sdk/core/MavAsyncQueue.h"

#include <exception>

#include "platform/engine/OutsideText.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavThreadPool.h"

MavAsyncQueue::MavAsyncQueue(int maxRunThreadNum) : maxRunThreadNum(maxRunThreadNum < 1 ? 1 : maxRunThreadNum) {}

MavAsyncQueue::~MavAsyncQueue() {
    std::unique_lock<std::mutex> lock(lockIsWorking);
    // Checks both the count and the deque, since waiting tasks still need this object's runTask.
    idle_.wait(lock, [this] {
        std::lock_guard<std::mutex> q(lockObj);
        return IsWorkingNum == 0 && queue.empty();
    });
}

void MavAsyncQueue::addAsyncTask(MavAsyncQueueEventHandler handler) {
    if (!handler) return;
    {
        // lockObj is released before lockIsWorking is taken. Holding it across both would reverse
        // the order used in startRunners and could deadlock.
        std::lock_guard<std::mutex> lock(lockObj);
        queue.push_back(std::move(handler));
    }
    std::lock_guard<std::mutex> lock(lockIsWorking);
    if (IsWorkingNum < maxRunThreadNum) startRunners();
}

bool MavAsyncQueue::IsEmpty() {
    std::lock_guard<std::mutex> lock(lockObj);
    return queue.empty();
}

int MavAsyncQueue::runningCount() {
    std::lock_guard<std::mutex> lock(lockIsWorking);
    return IsWorkingNum;
}

void MavAsyncQueue::startRunners() {
    while (IsWorkingNum < maxRunThreadNum) {
        MavAsyncQueueEventHandler task;
        {
            std::lock_guard<std::mutex> lock(lockObj);
            if (queue.empty()) return;
            task = std::move(queue.front());
            queue.pop_front();
        }
        IsWorkingNum++;
        MavThreadPool::post([this, task = std::move(task)]() mutable { runTask(std::move(task)); });
    }
}

void MavAsyncQueue::runTask(MavAsyncQueueEventHandler task) {
    try {
        task();
    } catch (const std::exception& e) {
        MavLog::logError(TAG, std::string("hanler run 发生错误") + engine::cutForLog(e.what()));
    } catch (...) {
        MavLog::logError(TAG, "hanler run 发生错误");
    }
    std::lock_guard<std::mutex> lock(lockIsWorking);
    IsWorkingNum--;
    // Refills the freed slot before waking the destructor, so it sees the updated count.
    startRunners();
    idle_.notify_all();
}
