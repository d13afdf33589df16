// The save record written on the file writer's thread: a failed write marks the record
// again when it is reported, a change made while a write runs stays marked, deleting waits
// for the queued write, and the runner's in-process store takes the same road.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/save/FileRecord.h"
#include "platform/engine/FileWriter.h"
#include "platform/engine/Files.h"
#include "platform/engine/Preferences.h"
#include "sdk/core/MavModuleDemo.h"
#include "sdk/core/MavStorageManager.h"
#include "support/World.h"

using colony::test::World;
using engine::FileWriter;

namespace {

// The value of mgrGame is itself a JSON text, escaped inside the outer object, so reading that key
// back gives {"a":1}.
constexpr const char* kValidRecord = R"({"__age__":"3","__files__":"","__version__":"1","mgrGame":"{\"a\":1}"})";

struct BackgroundSave : World {
    void SetUp() override {
        World::SetUp();
        // The old record is on the disk before the writer starts and before FileRecord::init, so a
        // test can tell the old text from a newly written one.
        ASSERT_TRUE(engine::Files::writeAtomic(recordPath(), kValidRecord));
        FileWriter::start();
        bool answered = false;
        // The assertion follows with no frame in between, so init has to answer before it returns.
        FileRecord::init([&](bool ok) { answered = ok; });
        ASSERT_TRUE(answered);
    }
    void TearDown() override {
        // A failed ASSERT leaves the test body early but still runs TearDown, so the hold and the
        // write fault are lifted here too.
        FileWriter::holdForTest(false);
        FileWriter::stop();
        engine::Files::setWriteFault(false);
        World::TearDown();
    }
    std::string recordPath() const { return persistentDir + "/game/" + FileRecord::RECORD_FILE_NAME; }
    std::string onDisk(const std::string& key) {
        FileRecord::Record r;
        auto text = engine::Files::readText(recordPath());
        // A missing file and an undecodable one give the same marker, which no expected value
        // equals.
        if (!text || !FileRecord::decodeSavedData(*text, r)) return "<no record>";
        return r[key];
    }
    // Steps frames until a write of the record is queued or running.
    bool untilAWriteIsQueued() {
        // The count is checked before each step, so a write that is already queued costs no frame,
        // and the limit turns a write that never comes into a failure.
        for (int i = 0; i < 2000; ++i) {
            if (FileWriter::pending() > 0) return true;
            host->step();
        }
        return false;
    }
};

TEST_F(BackgroundSave, AFailedWriteMarksTheRecordAgainWhenReportedAndALaterStepWritesIt) {
    engine::Files::setWriteFault(true);
    // Held, so that the queued write is seen before the writer thread has failed it.
    FileWriter::holdForTest(true);
    FileRecord::setData("mgrGame", "{\"gold\":7}");
    ASSERT_TRUE(untilAWriteIsQueued());
    // The mark drops when the write is queued, not when it ends, so a false flag alone does not
    // prove that the record is on the disk.
    EXPECT_FALSE(FileRecord::bNeedFlush) << "the write is on its way";
    FileWriter::holdForTest(false);
    ASSERT_TRUE(pumpUntil([] { return FileRecord::bNeedFlush; })) << "marked again once the failure came back";
    seconds(3);
    FileWriter::waitIdle();
    EXPECT_TRUE(FileRecord::bNeedFlush) << "every retry failed and marked it again";
    EXPECT_EQ(log->count("cannot write the record"), 1) << "once per run of failures";
    // The failed writes left the older file whole and readable.
    EXPECT_EQ(onDisk("mgrGame"), "{\"a\":1}");

    engine::Files::setWriteFault(false);
    // Waits for the log line and not for the flag, which is already down while a retry is still
    // queued.
    ASSERT_TRUE(pumpUntil([this] { return log->contains("the record record_game943 written again"); }));
    EXPECT_FALSE(FileRecord::bNeedFlush);
    EXPECT_EQ(onDisk("mgrGame"), "{\"gold\":7}");
}

TEST_F(BackgroundSave, AChangeMadeWhileTheWriteIsQueuedStaysMarkedAndIsWrittenNext) {
    FileWriter::holdForTest(true);
    FileRecord::setData("mgrGame", "{\"gold\":1}");
    ASSERT_TRUE(untilAWriteIsQueued());
    // No frame runs between this change and the end of the held write, so the mark checked below
    // comes from this call alone.
    FileRecord::setData("mgrGame", "{\"gold\":2}");
    FileWriter::holdForTest(false);
    FileWriter::waitIdle();
    EXPECT_EQ(onDisk("mgrGame"), "{\"gold\":1}") << "the copy taken when the write started";
    EXPECT_TRUE(FileRecord::bNeedFlush) << "the later change is not on the disk yet";
    ASSERT_TRUE(pumpUntil([this] { return onDisk("mgrGame") == "{\"gold\":2}"; }));
}

TEST_F(BackgroundSave, DeletingTheRecordWaitsForItsQueuedWrite) {
    FileWriter::holdForTest(true);
    FileRecord::setData("mgrGame", "{\"gold\":1}");
    ASSERT_TRUE(untilAWriteIsQueued());
    // The delete blocks this thread while the write is held, so another thread must lift the hold
    // or the test would hang. The 50 ms give the delete time to start waiting.
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        FileWriter::holdForTest(false);
    });
    FileRecord::deletAllData(false);
    // A std::thread that is still joinable when destroyed ends the program.
    release.join();
    FileWriter::waitIdle();
    EXPECT_FALSE(engine::Files::exists(recordPath())) << "the queued write does not bring the record back";
}

TEST_F(BackgroundSave, TheInProcessStoreWritesTheRecordInTheBackgroundToo) {
    auto demo = std::make_shared<MavModuleDemo>();
    MavStorageManager::Instance().setStorageDelegate(demo);
    engine::Files::setWriteFault(true);
    FileRecord::setData("mgrGame", "{\"gold\":9}");
    // setData alone already raises bNeedFlush, so writeFailing is needed to show that a write was
    // really tried and failed.
    ASSERT_TRUE(pumpUntil([] { return FileRecord::bNeedFlush && engine::Preferences::writeFailing(); }))
        << "the store's failed write comes back to the record";
    engine::Files::setWriteFault(false);
    ASSERT_TRUE(pumpUntil([] { return !FileRecord::bNeedFlush && !engine::Preferences::writeFailing(); }));
    FileWriter::waitIdle();
    // The value is read after the reset, so it must have outlived it.
    engine::Preferences::reset();
    FileRecord::Record r;
    ASSERT_TRUE(FileRecord::decodeSavedData(engine::Preferences::getString(FileRecord::RECORD_FILE_NAME), r));
    EXPECT_EQ(r["mgrGame"], "{\"gold\":9}");
}

}  // namespace
