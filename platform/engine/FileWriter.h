#pragma once
// Atomic file writes (Files::writeAtomic: temporary file, sync, rename) on one writer
// thread, so that the main thread does not wait for the disk.
//
// While the thread runs (start() .. stop()), write() queues the write and returns at once.
// Writes run in the order they were queued, one at a time. A newer write of a path
// supersedes an older one of the same path that has not started yet: the older bytes are
// never made or written, and its done gets the newer write's result. `done` runs on the main
// thread (posted to engine::MainThread, or within waitIdle/stop), in the order the writes
// finish, with whether the bytes reached the disk. A crash leaves the old or the new
// file, never a partial one.
//
// While the thread does not run, write() makes the bytes, writes them and calls done before
// it returns, exactly as a direct call of Files::writeAtomic would.
//
// The Files functions that read, test, replace or remove a path (readText, exists,
// writeAtomic, remove) first wait for the queued or running write of that same path, so
// the process always sees its own latest write. Paths are compared as given.
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct FileWriter {
    // Makes the bytes of a write; runs on the writer thread when it runs (so it must not
    // touch the main thread's state).
    using Bytes = std::function<std::string()>;
    using Done = std::function<void(bool written)>;

    static void start();
    // Waits for every queued write, ends the thread and runs the dones still due.
    static void stop();
    static bool running();

    static void write(const std::string& path, Bytes bytes, Done done = {});
    // Waits until every write queued so far has finished, then runs the dones due (main
    // thread).
    static void waitIdle();
    // Waits until no write of this path is queued or running. Returns at once when called
    // from the writer thread or while the thread does not run.
    static void waitFor(const std::string& path);
    // Runs the dones of the finished writes (the main thread's drain calls it).
    static void deliver();
    // Writes queued or running.
    static size_t pending();

    // Test hook: while held, the thread takes no new write from the queue.
    static void holdForTest(bool on);
};

}  // namespace engine
