/*
 * Checks singleton setup and the two background queues, with the test thread watching what worker
 * threads do. Handlers report through atomics or through containers guarded by a mutex, and
 * waitFor() polls these until the expected state is reached. Where timing matters, a gate holds
 * the first tasks until the test has queued or observed what it needs. Several tests wait twice,
 * first for the handlers' results and then for the queue to go idle, because a handler reports
 * before its worker has finished with it.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "sdk/core/MavAsyncQueue.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavSingleton.h"
#include "sdk/core/MavWorkQueue.h"
#include "support/World.h"

namespace {

using colony::test::World;
using namespace std::chrono_literals;

// Waits for another thread's work, bounded generously (a loaded machine is slow).
bool waitFor(const std::function<bool()>& cond, std::chrono::milliseconds limit = 60000ms) {
    // The condition is polled about once a millisecond and ends the wait as soon as it holds, so
    // the long limit costs time only when something fails.
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (cond()) return true;
        std::this_thread::sleep_for(1ms);
    }
    // One last look after the deadline catches a condition that became true during the final
    // sleep.
    return cond();
}

// Singletons that reach each other while being set up.
struct SingleB;
// Creating A runs its Init, which creates B, whose Init asks for A again. That inner call must
// return the stored A; if A were stored after Init, the two would create each other without end.
struct SingleA : MavSingleton<SingleA> {
    int initRuns = 0;
    int seenFromB = 0;
    void Init() override;
};
struct SingleB : MavSingleton<SingleB> {
    int readA = -1;
    void Init() override {
        // A is stored already while its Init runs.
        readA = SingleA::Instance().initRuns;
    }
};
void SingleA::Init() {
    // Counting must come before B is reached: B reads 1 here, and with the two lines swapped it
    // would read 0.
    ++initRuns;
    seenFromB = SingleB::Instance().readA;
}

// The object stays registered although its Init throws, so hasInstance() tells that it was stored,
// not that its setup succeeded.
struct ThrowingInit : MavSingleton<ThrowingInit> {
    void Init() override { throw std::runtime_error("init failed"); }
};

TEST_F(World, MavSingletonIsLazyReentrantAndResettable) {
    EXPECT_FALSE(SingleA::hasInstance());
    SingleA& a = SingleA::Instance();
    EXPECT_EQ(&a, &SingleA::Instance());
    EXPECT_EQ(a.initRuns, 1);
    EXPECT_EQ(a.seenFromB, 1) << "B saw A with its Init under way";
    EXPECT_TRUE(SingleB::hasInstance());

    EXPECT_THROW(ThrowingInit::Instance(), std::runtime_error);
    EXPECT_TRUE(ThrowingInit::hasInstance()) << "stored before Init";

    engine::StaticReset::resetAll();
    EXPECT_FALSE(SingleA::hasInstance());
    EXPECT_FALSE(ThrowingInit::hasInstance());
}

TEST_F(World, MavAsyncQueueCapsConcurrencyAndRunsAll) {
    // Tasks capture these by reference, so they are declared outside the block and outlive the
    // queue.
    std::atomic<int> running{0}, peak{0}, done{0};
    std::atomic<bool> gate{false};
    std::mutex m;
    std::vector<int> startOrder;
    {
        MavAsyncQueue queue(2);
        for (int i = 0; i < 6; ++i) {
            queue.addAsyncTask([&, i] {
                {
                    std::lock_guard<std::mutex> lock(m);
                    startOrder.push_back(i);
                }
                int now = ++running;
                int p = peak.load();
                // Raises peak to now unless another thread has already stored as much. A failed
                // exchange reloads p, so with peak at 1 and now at 2 the loop either stores 2 or
                // sees a newer value and tries again or stops.
                while (now > p && !peak.compare_exchange_weak(p, now)) {}
                // The first tasks hold their slots until the test has seen both taken.
                waitFor([&] { return gate.load(); });
                --running;
                ++done;
            });
        }
        EXPECT_FALSE(queue.IsEmpty());
        ASSERT_TRUE(waitFor([&] { return running == 2; }));
        {
            std::lock_guard<std::mutex> lock(m);
            // The gate is still closed, so neither running task can free its slot and a third
            // start would mean that the cap of two is broken.
            EXPECT_EQ(startOrder.size(), 2u) << "two slots";
        }
        gate = true;
        ASSERT_TRUE(waitFor([&] { return done == 6; }));
        // done rises inside the task, before the queue has given the slot back, so the running
        // count needs a wait of its own.
        EXPECT_TRUE(waitFor([&] { return queue.runningCount() == 0; }));
        EXPECT_TRUE(queue.IsEmpty());
    }
    EXPECT_EQ(peak.load(), 2);
    // Started in the order added, as far as two slots allow.
    ASSERT_EQ(startOrder.size(), 6u);
    // Two tasks started side by side may record themselves in either order, so exact positions are
    // not compared. What must hold is that places 2 to 5 contain none of the first two tasks.
    for (size_t i = 2; i < startOrder.size(); ++i) EXPECT_GE(startOrder[i], 2) << "tasks 0 and 1 start first";
}

TEST_F(World, MavAsyncQueueThrowingTaskIsLoggedAndNextRuns) {
    MavLog::setDebug(true);
    std::atomic<bool> second{false};
    {
        // With a single slot the second task can run only if the throwing one gave its slot back.
        MavAsyncQueue queue(1);
        queue.addAsyncTask([] { throw std::runtime_error("task broke"); });
        queue.addAsyncTask([&] { second = true; });
        ASSERT_TRUE(waitFor([&] { return second.load(); }));
    }
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "hanler run 发生错误task broke"));
}

TEST_F(World, MavWorkQueueSequentialHandlesItemsInOrderOnOneThread) {
    MavWorkQueue<int> queue;
    queue.setWorkSequential(true);
    std::mutex m;
    std::vector<int> seen;
    std::set<std::thread::id> threads;
    std::atomic<int> inside{0}, overlap{0};
    queue.subscribe([&](MavWorkQueue<int>& sender, const MavEnqueueEventArgs<int>& args) {
        EXPECT_EQ(&sender, &queue);
        // A count above 1 means that two handlers are inside at once; the sleep that follows gives
        // such an overlap time to show.
        if (++inside > 1) ++overlap;
        std::this_thread::sleep_for(2ms);
        {
            std::lock_guard<std::mutex> lock(m);
            seen.push_back(args.Item);
            threads.insert(std::this_thread::get_id());
        }
        --inside;
    });
    for (int i = 0; i < 20; ++i) queue.EnqueueItem(i);
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(m);
        return seen.size() == 20;
    }));
    // The last item is recorded before its handler returns. Once the queue is idle, seen and
    // threads are no longer being changed and are read below without the lock.
    ASSERT_TRUE(waitFor([&] { return !queue.isWorking(); }));
    std::vector<int> want(20);
    for (int i = 0; i < 20; ++i) want[i] = i;
    EXPECT_EQ(seen, want);
    EXPECT_EQ(overlap.load(), 0);
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST_F(World, MavWorkQueueParallelHandlesEveryItemOffTheMainThread) {
    std::atomic<int> sum{0}, count{0};
    std::atomic<bool> onMain{false};
    auto mainId = std::this_thread::get_id();
    {
        MavWorkQueue<int> queue(16);
        int id = queue.subscribe([&](MavWorkQueue<int>&, const MavEnqueueEventArgs<int>& args) {
            if (std::this_thread::get_id() == mainId) onMain = true;
            sum += args.Item;
            ++count;
        });
        for (int i = 1; i <= 100; ++i) queue.EnqueueItem(i);
        ASSERT_TRUE(waitFor([&] { return count == 100; }));
        queue.unsubscribe(id);
        // With no handler left this item is drained but not added: the sum stays at 100 * 101 / 2
        // = 5050, not 6050.
        queue.EnqueueItem(1000);
        ASSERT_TRUE(waitFor([&] { return !queue.isWorking() && queue.IsEmpty(); }));
    }
    EXPECT_EQ(sum.load(), 5050);
    EXPECT_FALSE(onMain.load());
}

TEST_F(World, MavWorkQueueSequentialFailureEndsWorkerAndNextEnqueueResumes) {
    MavLog::setDebug(true);
    MavWorkQueue<std::shared_ptr<int>> queue;
    queue.setWorkSequential(true);
    std::mutex m;
    std::vector<int> seen;
    std::atomic<bool> gate{false};
    queue.subscribe([&](auto&, const MavEnqueueEventArgs<std::shared_ptr<int>>& args) {
        while (*args.Item == 1 && !gate) std::this_thread::sleep_for(1ms);
        if (*args.Item == 2) throw std::runtime_error("bad item");
        std::lock_guard<std::mutex> lock(m);
        seen.push_back(*args.Item);
    });
    // The handler dereferences its item, so a null pointer must be turned away before it is
    // queued.
    queue.EnqueueItem(nullptr);  // refused
    for (int i = 1; i <= 4; ++i) queue.EnqueueItem(std::make_shared<int>(i));
    // Item 1 keeps the worker busy until here, so all four are queued before 2 throws. The failure
    // then ends the worker with 1 handled and 3 and 4 still waiting.
    gate = true;
    ASSERT_TRUE(waitFor([&] { return !queue.isWorking(); }));
    {
        std::lock_guard<std::mutex> lock(m);
        EXPECT_EQ(seen, std::vector<int>{1});
    }
    EXPECT_FALSE(queue.IsEmpty()) << "3 and 4 wait for the next enqueue";
    // The new item starts a worker again, which takes the waiting 3 and 4 first. Item 2 is not
    // tried again, so four results are expected and not five.
    queue.EnqueueItem(std::make_shared<int>(5));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(m);
        return seen.size() == 4;
    }));
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4, 5}));
    EXPECT_TRUE(log->contains("bad item"));
}

TEST_F(World, MavWorkQueueNeverStrandsAnItem) {
    // Items enqueued while the worker is finishing are always handled.
    std::atomic<int> handled{0};
    MavWorkQueue<int> queue;
    queue.setWorkSequential(true);
    queue.subscribe([&](MavWorkQueue<int>&, const MavEnqueueEventArgs<int>&) { ++handled; });
    for (int round = 0; round < 300; ++round) {
        queue.EnqueueItem(round);
        // The short pause in rounds 0, 7, 14 and so on lets the worker run out of items, so that a
        // following enqueue can meet it just as it is ending.
        if (round % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    EXPECT_TRUE(waitFor([&] { return handled == 300; }));
}

}  // namespace
