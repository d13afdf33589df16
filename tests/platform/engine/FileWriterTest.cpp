// The file writer's thread: queue order, a newer write of a path superseding a queued one,
// results reported on the main thread, reads and removes that see the latest write, and
// stop waiting for everything queued; the store's end-of-frame write through it, with texts
// the store makes on the writer's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/FileWriter.h"
#include "platform/engine/Files.h"
#include "platform/engine/Preferences.h"
#include "support/World.h"

using colony::test::World;
using engine::FileWriter;
using engine::Files;

namespace {

// Starts the writer thread once the world is up and stops it before the world goes down, so a test
// can hold the thread, queue writes and let it go again.
struct Writer : World {
    // Has to be joined before releaseSoon() is called again: assigning to a std::thread that is
    // still joinable ends the program.
    std::thread releaser;

    void SetUp() override {
        World::SetUp();
        FileWriter::start();
    }
    void TearDown() override {
        // The order matters: the helper thread ends first, then the hold is lifted, because stop()
        // waits for the queue and a held writer would never empty it.
        if (releaser.joinable()) releaser.join();
        FileWriter::holdForTest(false);
        // One test has already stopped the writer itself, so a second stop has to be harmless.
        FileWriter::stop();
        // The fault switches are static and would otherwise carry over into the next test.
        Files::setWriteFault(false);
        Files::setFailBeforeRename(false);
        World::TearDown();
    }
    std::string path(const std::string& name) const { return persistentDir + "/w/" + name; }
    // Lets the thread go on after a short while, from another thread (for calls that wait).
    void releaseSoon() {
        releaser = std::thread([] {
            // The pause gives the caller time to enter its waiting call while the writer is still
            // held. Should the release come first, the expected results stay the same.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            FileWriter::holdForTest(false);
        });
    }
    // A text for Preferences::setStringMadeLater that counts its makes and notes whether
    // one ran on the main thread.
    struct CountedText {
        std::string text;
        // Atomic because the text may be made on the writer's thread while the test reads the
        // counts on its own.
        std::atomic<int> made{0};
        std::atomic<bool> onMain{false};
        std::thread::id main = std::this_thread::get_id();
        std::function<std::string()> maker() {
            // The function keeps a pointer to this object, so the object has to outlive any queued
            // write that may still call it. The tests empty the queue before their texts go out of
            // scope.
            return [this] {
                ++made;
                if (std::this_thread::get_id() == main) onMain = true;
                return text;
            };
        }
    };
    // Waits without running the result callbacks, unlike FileWriter::waitIdle(), so a test can
    // look at the time between a finished write and its report. Returns false if the writer is
    // still busy at the deadline, instead of hanging.
    static bool waitUntilNothingPending() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
        while (FileWriter::pending() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return FileWriter::pending() == 0;
    }
};

TEST_F(Writer, ANewerWriteOfAPathSupersedesTheQueuedOneAndAllResultsComeBack) {
    // Held, so that none of the four writes can start before the later ones replace it.
    FileWriter::holdForTest(true);
    std::vector<std::string> made, done;
    auto write = [&](const std::string& name, const std::string& text) {
        FileWriter::write(
            path(name),
            [&made, text] {
                made.push_back(text);  // the thread runs one write at a time
                return text;
            },
            [&done, text](bool ok) { done.push_back(text + (ok ? "" : "!")); });
    };
    write("a", "a1");
    write("b", "b1");
    // Replaces a1 and takes its place behind b1; a3 then does the same to a2. The queue ends as
    // b1, a3, which gives the two pending writes and the order in which the bytes are made.
    write("a", "a2");
    write("a", "a3");
    EXPECT_EQ(FileWriter::pending(), 2u) << "one queued write per path";
    EXPECT_TRUE(done.empty());
    FileWriter::holdForTest(false);
    FileWriter::waitIdle();
    EXPECT_EQ(made, (std::vector<std::string>{"b1", "a3"})) << "superseded bytes are never made";
    // The replaced writes report too, in the order they were asked for and with the result of the
    // write that took their place. None carries the "!" of a failure.
    EXPECT_EQ(done, (std::vector<std::string>{"b1", "a1", "a2", "a3"}));
    EXPECT_EQ(Files::readText(path("a")), "a3");
    EXPECT_EQ(Files::readText(path("b")), "b1");
}

TEST_F(Writer, WritesRunInQueueOrderOnOneThreadOtherThanTheMainOne) {
    std::mutex m;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> doneThreads;
    for (int i = 0; i < 40; ++i)
        FileWriter::write(
            path("f" + std::to_string(i)),
            [&, i] {
                // Filled on the writer's thread and read on the main one after waitIdle().
                std::lock_guard<std::mutex> lock(m);
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
                // Each file gets its own length, 1007 bytes for number 7, so contents written to
                // the wrong path would show.
                return std::string(1000 + i, 'x');
            },
            [&](bool ok) {
                EXPECT_TRUE(ok);
                doneThreads.push_back(std::this_thread::get_id());
            });
    // Returns after the callbacks have run as well, so the locals they capture by reference are
    // still alive.
    FileWriter::waitIdle();
    // An assertion, because the loop below indexes both vectors up to 39.
    ASSERT_EQ(order.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(threads[i], threads[0]);
        EXPECT_EQ(Files::readText(path("f" + std::to_string(i)))->size(), 1000u + i);
    }
    EXPECT_NE(threads[0], mainThread);
    ASSERT_EQ(doneThreads.size(), 40u);
    for (auto id : doneThreads) EXPECT_EQ(id, mainThread);
}

TEST_F(Writer, AFailedWriteIsReportedAtTheMainThreadsNextDrainAndTheOldFileStays) {
    struct Case {
        const char* name;
        void (*fail)(bool);
    };
    // Both switches have the same signature, so a case can carry the function itself and turn the
    // fault on and off through it.
    for (const Case& c : {Case{"write fault", Files::setWriteFault}, Case{"stop before the rename", Files::setFailBeforeRename}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Files::writeAtomic(path("kept"), "old"));
        std::vector<bool> results;
        c.fail(true);
        FileWriter::write(path("kept"), [] { return std::string("new"); }, [&](bool ok) { results.push_back(ok); });
        // The fault may be lifted only after the write has been tried; lifted earlier, the write
        // could succeed. waitIdle() would not do here, as it would deliver the report too early
        // for the check that follows.
        ASSERT_TRUE(waitUntilNothingPending());
        c.fail(false);
        EXPECT_TRUE(results.empty()) << "reported on the main thread only";
        frames(1);
        // Exactly one report, and it is a failure.
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(Files::readText(path("kept")), "old");
    }
}

TEST_F(Writer, ReadsRemovesAndDirectWritesWaitForTheQueuedWriteOfTheirPath) {
    FileWriter::holdForTest(true);
    FileWriter::write(path("r"), [] { return std::string("queued"); });
    releaseSoon();
    // The file does not exist yet, so a read that did not wait for the queue would find nothing.
    EXPECT_EQ(Files::readText(path("r")), "queued");
    releaser.join();

    FileWriter::holdForTest(true);
    FileWriter::write(path("r"), [] { return std::string("again"); });
    releaseSoon();
    EXPECT_TRUE(Files::remove(path("r")));
    releaser.join();
    // Gives a write that might still be queued the chance to run before the file is looked for.
    FileWriter::waitIdle();
    EXPECT_FALSE(Files::exists(path("r"))) << "the queued write does not bring the file back";

    FileWriter::holdForTest(true);
    FileWriter::write(path("d"), [] { return std::string("older"); });
    releaseSoon();
    // The direct write has to land after the queued one; the other way round, "older" would
    // replace "newer".
    EXPECT_TRUE(Files::writeAtomic(path("d"), "newer"));
    releaser.join();
    FileWriter::waitIdle();
    EXPECT_EQ(Files::readText(path("d")), "newer");
}

TEST_F(Writer, StopWaitsForEveryQueuedWriteAndLaterWritesHappenInTheCall) {
    FileWriter::holdForTest(true);
    int done = 0;
    for (int i = 0; i < 20; ++i)
        FileWriter::write(path("s" + std::to_string(i)), [] { return std::string(100000, 's'); },
                          [&](bool ok) { done += ok; });
    // Arranged before stop(), which blocks this thread until the queue is empty and so leaves it
    // unable to lift the hold.
    releaseSoon();
    FileWriter::stop();
    EXPECT_FALSE(FileWriter::running());
    // No frame has run, so stop() itself delivered the callbacks. Adding ok counts successful
    // writes only.
    EXPECT_EQ(done, 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Files::readText(path("s" + std::to_string(i)))->size(), 100000u);

    bool called = false;
    FileWriter::write(path("now"), [] { return std::string("x"); }, [&](bool ok) { called = ok; });
    // With the thread stopped, making the text, writing it and reporting all happen before write()
    // returns, so no wait is needed.
    EXPECT_TRUE(called);
    EXPECT_EQ(Files::readText(path("now")), "x");
}

TEST_F(Writer, TheStoresEndOfFrameWriteFailsBackAndIsWrittenAgain) {
    const std::string prefs = persistentDir + "/" + engine::Preferences::FILE_NAME;
    Files::setWriteFault(true);
    // Set from a hook so that it happens inside a frame, which leaves the write to the frame's
    // end; outside a frame the store writes before the call returns.
    int id = host->addHook(engine::Phase::Input, [] { engine::Preferences::setString("record_game943", "v1"); });
    frames(1);
    // Without the hook no later frame sets the value again, so the second write has to be the
    // store's own retry.
    host->removeHook(id);
    ASSERT_TRUE(waitUntilNothingPending());
    // The write has already failed on the thread, but the store learns of it when the next frame
    // delivers the report.
    EXPECT_FALSE(engine::Preferences::writeFailing()) << "not known before the report";
    frames(1);
    EXPECT_TRUE(engine::Preferences::writeFailing());
    EXPECT_EQ(log->count("preferences: cannot write"), 1);
    Files::setWriteFault(false);
    ASSERT_TRUE(pumpUntil([] { return !engine::Preferences::writeFailing(); }));
    FileWriter::waitIdle();
    EXPECT_TRUE(log->contains("preferences: " + prefs + " written again"));
    // Drops the values held in memory, so the next read shows what reached the file.
    engine::Preferences::reset();
    EXPECT_EQ(engine::Preferences::getString("record_game943"), "v1");
}

TEST_F(Writer, AStoreTextMadeLaterIsMadeOnceOnTheWriterKeptForTheRetryAndStoredAsSetStringStoresIt) {
    const std::string prefs = persistentDir + "/" + engine::Preferences::FILE_NAME;
    // Quotes, backslashes, a newline, Chinese characters, a control byte and 0xff, which is not
    // valid in UTF-8, cover the places where two ways of storing a text could differ.
    CountedText record{"{\"a\":\"\\\"\\\\\\n\"} 中文 \x01 bad:\xff"};
    Files::setWriteFault(true);
    int id = host->addHook(engine::Phase::Input, [&] {
        engine::Preferences::setInt("n", 3);
        engine::Preferences::setStringMadeLater("record_game943", record.maker());
    });
    frames(1);
    host->removeHook(id);
    ASSERT_TRUE(pumpUntil([] { return engine::Preferences::writeFailing(); }));
    Files::setWriteFault(false);
    ASSERT_TRUE(pumpUntil([] { return !engine::Preferences::writeFailing(); }));
    FileWriter::waitIdle();
    EXPECT_EQ(record.made, 1) << "the retry writes the text made for the failed write";
    EXPECT_FALSE(record.onMain);
    auto later = Files::readText(prefs);
    ASSERT_TRUE(later);

    // The same values set at once, outside a frame (written before the call returns).
    ASSERT_TRUE(Files::remove(prefs));
    engine::Preferences::reset();
    engine::Preferences::setInt("n", 3);
    engine::Preferences::setString("record_game943", record.text);
    EXPECT_EQ(Files::readText(prefs), later) << "byte for byte";
}

TEST_F(Writer, AReadMakesAStoreTextMadeLaterAtOnceAndASetOrDeleteDropsAnUnmadeOne) {
    CountedText read{"read"}, replaced{"never"}, deleted{"never"};
    // Held so that the writer cannot make "a" before the read does.
    FileWriter::holdForTest(true);
    int id = host->addHook(engine::Phase::Input, [&] {
        engine::Preferences::setStringMadeLater("a", read.maker());
        engine::Preferences::setStringMadeLater("b", replaced.maker());
        engine::Preferences::setString("b", "plain");
        engine::Preferences::setStringMadeLater("c", deleted.maker());
        engine::Preferences::deleteKey("c");
    });
    frames(1);
    host->removeHook(id);
    EXPECT_TRUE(engine::Preferences::hasKey("a"));
    EXPECT_EQ(engine::Preferences::getInt("a", -1), -1) << "a text, not a number";
    // Neither hasKey() nor getInt() needed the text, so it is still unmade.
    EXPECT_EQ(read.made, 0);
    EXPECT_EQ(engine::Preferences::getString("a"), "read");
    EXPECT_TRUE(read.onMain) << "made by the read while the write is held";
    FileWriter::holdForTest(false);
    FileWriter::waitIdle();
    // Still one: the held write uses the text that the read made.
    EXPECT_EQ(read.made, 1);
    // Replacing or deleting the key in the same frame dropped the function before anything called
    // it.
    EXPECT_EQ(replaced.made, 0);
    EXPECT_EQ(deleted.made, 0);
    engine::Preferences::reset();
    EXPECT_EQ(engine::Preferences::getString("a"), "read");
    EXPECT_EQ(engine::Preferences::getString("b"), "plain");
    EXPECT_FALSE(engine::Preferences::hasKey("c"));
}

}  // namespace
