/*
 * Writes files on one background thread and reports each result through callbacks. write() queues
 * a job, loop() takes jobs from the front, writes them with the lock released and moves their
 * callbacks to the finished list, then posts deliver() to the main thread to run them. One mutex
 * guards the queue, the path in progress and the finished list. Without a running thread, write()
 * does everything before it returns.
 */
#include "platform/engine/FileWriter.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/StaticReset.h"

namespace engine {
namespace {

struct Job {
    std::string path;
    // Called only when the file is written, on the writer thread if it runs, so whatever it
    // captures must stay valid until then.
    FileWriter::Bytes bytes;
    // The dones of the writes this one superseded come first.
    std::vector<FileWriter::Done> dones;
};

struct Finished {
    std::vector<FileWriter::Done> dones;
    bool written = false;
};

struct State {
    std::mutex mutex;
    std::condition_variable work;  // the writer thread waits here
    std::condition_variable done;  // waiters for a finished write wait here
    std::deque<Job> queue;
    // A popped job is no longer in the queue; without this, waiters would take it for finished.
    std::optional<std::string> current;  // the path being written
    std::vector<Finished> finished;
    std::thread thread;
    bool stopping = false;
    bool held = false;
};

// Never destroyed: the thread may still be ending while statics go away.
State& st() {
    static State* s = new State;
    return *s;
}

std::atomic<bool> g_running{false};
// Lets a call made from the writer thread, such as from a Bytes callable, return instead of
// waiting for its own write or running callbacks there.
thread_local bool t_onWriter = false;

// The caller must hold the mutex.
bool busyWith(const State& s, const std::string& path) {
    if (s.current && *s.current == path) return true;
    for (const Job& j : s.queue)
        if (j.path == path) return true;
    return false;
}

// A standard exception becomes a failed write here; escaping from the thread's function, it would
// end the program. An empty callable writes an empty file.
bool writeNow(const std::string& path, const FileWriter::Bytes& bytes) {
    try {
        return Files::writeAtomic(path, bytes ? bytes() : std::string());
    } catch (const std::exception& e) {
        Log::error("cannot write " + path + ": " + e.what());
        return false;
    }
}

void loop() {
    t_onWriter = true;
    State& s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    for (;;) {
        // Stopping overrides a hold, so queued jobs are still written before the thread ends.
        s.work.wait(lock, [&] { return s.stopping || (!s.held && !s.queue.empty()); });
        if (s.queue.empty()) break;  // stopping, and everything is written
        Job job = std::move(s.queue.front());
        s.queue.pop_front();
        s.current = job.path;
        // Released so that other threads can queue writes during the slow disk work.
        lock.unlock();
        const bool written = writeNow(job.path, job.bytes);
        lock.lock();
        // Cleared under the same lock that records the result, so a waiter that sees the path idle
        // can rely on its result being in finished.
        s.current.reset();
        s.finished.push_back({std::move(job.dones), written});
        s.done.notify_all();
        lock.unlock();
        MainThread::post([] { FileWriter::deliver(); });
        lock.lock();
    }
}

// At process exit runDones is false, as what the callbacks use may already be gone.
void endThread(bool runDones) {
    State& s = st();
    if (!g_running) return;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.stopping = true;
        s.held = false;
    }
    s.work.notify_all();
    if (s.thread.joinable()) s.thread.join();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Left set, it would make the next thread quit as soon as its queue was empty.
        s.stopping = false;
    }
    g_running = false;
    if (runDones) FileWriter::deliver();
}

// A process that ends without stop() still gets its queued writes to the disk.
void stopAtExit() { endThread(false); }

const bool kReset = StaticReset::add("FileWriter", [] {
    FileWriter::stop();
    std::lock_guard<std::mutex> lock(st().mutex);
    st().finished.clear();
});

}  // namespace

void FileWriter::start() {
    if (g_running) return;
    // The static registers the exit handler once, however often the writer is restarted.
    static const bool registered = std::atexit(stopAtExit) == 0;
    (void)registered;
    State& s = st();
    g_running = true;
    s.thread = std::thread(loop);
}

void FileWriter::stop() { endThread(true); }

bool FileWriter::running() { return g_running; }

void FileWriter::write(const std::string& path, Bytes bytes, Done done) {
    if (!g_running) {
        const bool written = writeNow(path, bytes);
        if (done) done(written);
        return;
    }
    State& s = st();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        Job job{path, std::move(bytes), {}};
        for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
            if (it->path != path) continue;
            // If v1 and v2 of one path are queued in turn, only v2 is written and both callbacks
            // get its result. The merged job goes to the back of the queue. A write already in
            // progress is not in the queue, so it finishes and the new one follows.
            job.dones = std::move(it->dones);
            s.queue.erase(it);
            break;  // at most one queued write per path
        }
        if (done) job.dones.push_back(std::move(done));
        s.queue.push_back(std::move(job));
    }
    s.work.notify_one();
}

void FileWriter::waitIdle() {
    if (g_running && !t_onWriter) {
        State& s = st();
        std::unique_lock<std::mutex> lock(s.mutex);
        s.done.wait(lock, [&] { return s.queue.empty() && !s.current; });
    }
    // Runs the callbacks on the calling thread now; a deliver() posted earlier may then find
    // nothing left.
    deliver();
}

void FileWriter::waitFor(const std::string& path) {
    if (!g_running || t_onWriter) return;
    State& s = st();
    std::unique_lock<std::mutex> lock(s.mutex);
    // Callbacks are not run here; they wait for the next deliver().
    s.done.wait(lock, [&] { return !busyWith(s, path); });
}

void FileWriter::deliver() {
    if (t_onWriter) return;
    std::vector<Finished> due;
    {
        std::lock_guard<std::mutex> lock(st().mutex);
        // Swapped out so that callbacks run without the lock and may call write() themselves.
        due.swap(st().finished);
    }
    for (Finished& f : due)
        for (Done& d : f.dones)
            if (d) d(f.written);
}

size_t FileWriter::pending() {
    State& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.queue.size() + (s.current ? 1 : 0);
}

void FileWriter::holdForTest(bool on) {
    State& s = st();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // A write in progress goes on; a hold only keeps loop() from taking the next job.
        s.held = on;
    }
    s.work.notify_all();
}

}  // namespace engine
