// Writes that fail: every failing step of the atomic write leaves no temporary file and
// tells why; the store spaces its retries at growing, capped gaps of the monotonic clock,
// logs a run of failures once at its start and once at its end, and loses nothing.
#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.h"
#include "platform/engine/WriteRetry.h"
#include "support/World.h"

namespace colony::test {
namespace {

namespace fs = std::filesystem;
using engine::Files;

class WriteFailure : public World {
protected:
    void TearDown() override {
        Files::setFailingStep(Files::Step::None);
        Files::setWriteFault(false);
        World::TearDown();
    }
    std::string prefs() const { return Files::join(persistentDir, engine::Preferences::FILE_NAME); }
    // The names in the folder that an atomic write uses for its temporary files.
    static std::vector<std::string> temps(const std::string& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp~") != std::string::npos) out.push_back(e.path().string());
        return out;
    }
    int lines(engine::LogLevel level, const std::string& text) const {
        int n = 0;
        for (const auto& l : log->lines()) n += l.level == level && l.text.find(text) != std::string::npos;
        return n;
    }
    std::string storedValue(const std::string& key) {
        auto text = Files::readText(prefs());
        if (!text) return "(no file)";
        auto j = nlohmann::json::parse(*text, nullptr, false);
        return j.is_object() && j.contains(key) ? j[key].get<std::string>() : "(no key)";
    }
};

TEST_F(WriteFailure, EveryFailingStepOfAnAtomicWriteTellsWhyAndLeavesNoTemporaryFile) {
    struct Case {
        Files::Step step;
        const char* reason;
        bool oldFileStays;
    };
    const Case cases[] = {
        {Files::Step::Create, "create ", true},
        {Files::Step::Write, "write: No space left on device", true},
        {Files::Step::Sync, "fsync: No space left on device", true},
        {Files::Step::Rename, "rename: ", true},
        {Files::Step::SyncFolder, "folder sync: No space left on device", false},
    };
    const std::string dir = persistentDir + "/steps";
    const std::string path = dir + "/file.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_TRUE(Files::writeAtomic(path, "old"));
        EXPECT_FALSE(Files::writeFailure(path));
        Files::setFailingStep(c.step);
        log->clear();
        EXPECT_FALSE(Files::writeAtomic(path, "new"));
        Files::setFailingStep(Files::Step::None);
        ASSERT_TRUE(Files::writeFailure(path));
        EXPECT_NE(Files::writeFailure(path)->find(c.reason), std::string::npos) << *Files::writeFailure(path);
        EXPECT_EQ(temps(dir), std::vector<std::string>{});
        EXPECT_EQ(Files::readText(path), c.oldFileStays ? "old" : "new");
        EXPECT_EQ(lines(engine::LogLevel::Error, ""), 0) << "the caller logs, once per run";
    }
    ASSERT_TRUE(Files::writeAtomic(path, "again"));
    EXPECT_FALSE(Files::writeFailure(path)) << "a write that works clears the reason";
}

TEST_F(WriteFailure, AFolderThatRefusesWritesFailsWithItsReason) {
    // A file where the folder should be: no one, root included, can write below it.
    std::ofstream(persistentDir + "/blocked") << "in the way";
    const std::string path = persistentDir + "/blocked/file.json";
    EXPECT_FALSE(Files::writeAtomic(path, "x"));
    ASSERT_TRUE(Files::writeFailure(path));
    EXPECT_NE(Files::writeFailure(path)->find("cannot create the folder"), std::string::npos);
}

TEST_F(WriteFailure, TheStoreRetriesAtGrowingCappedGapsLogsTheRunTwiceAndWritesTheNewestValues) {
    // Frames of 0.1 s: the monotonic clock moves with them.
    const float dt = 0.1f;
    Files::setFailingStep(Files::Step::Write);
    int id = host->addHook(engine::Phase::Input, [] { engine::Preferences::setString("k", "v1"); });
    frames(1, dt);  // the first try, at the frame's end, fails: the next in 1 s
    host->removeHook(id);
    ASSERT_TRUE(engine::Preferences::writeFailing());
    EXPECT_NE(engine::Preferences::writeFailureReason().find("No space left on device"), std::string::npos);

    // The disk is back after 1.5 s: the try at 1 s failed, the next waits 2 s more.
    frames(15, dt);
    Files::setFailingStep(Files::Step::None);
    frames(13, dt);  // 2.9 s
    EXPECT_TRUE(engine::Preferences::writeFailing()) << "no try within the gap";
    EXPECT_EQ(storedValue("k"), "(no file)");
    frames(3, dt);  // 3.2 s
    EXPECT_FALSE(engine::Preferences::writeFailing());
    EXPECT_EQ(storedValue("k"), "v1");

    // Ten minutes of failures: the gap stops growing at its cap; changes made meanwhile
    // are kept and the newest are written by the first try that works.
    log->clear();
    Files::setFailingStep(Files::Step::Sync);
    for (int i = 0; i < 6000; ++i) {
        if (i % 100 == 0) engine::Preferences::setString("k", "v" + std::to_string(2 + i / 100));
        frames(1, dt);
    }
    EXPECT_EQ(lines(engine::LogLevel::Error, "preferences: cannot write"), 1);
    EXPECT_EQ(lines(engine::LogLevel::Error, ""), 1) << log->dump();
    EXPECT_EQ(temps(persistentDir), std::vector<std::string>{});
    Files::setFailingStep(Files::Step::None);
    const float cap = static_cast<float>(engine::WriteRetry::MAX_GAP_MS) / 1000.0f;
    seconds(cap + 0.2f, dt);
    EXPECT_FALSE(engine::Preferences::writeFailing()) << "written within the capped gap";
    EXPECT_EQ(storedValue("k"), "v61");
    EXPECT_EQ(lines(engine::LogLevel::Info, "preferences: " + prefs() + " written again"), 1);
}

TEST_F(WriteFailure, AnExplicitFlushTriesAtOnceWhateverTheGap) {
    Files::setWriteFault(true);
    engine::Preferences::setString("k", "v1");  // outside a frame: tried at once, fails
    ASSERT_TRUE(engine::Preferences::writeFailing());
    Files::setWriteFault(false);
    engine::Preferences::setString("k", "v2");  // within the gap: kept, not tried
    EXPECT_TRUE(engine::Preferences::writeFailing());
    EXPECT_TRUE(engine::Preferences::flush());
    EXPECT_EQ(storedValue("k"), "v2");
}

}  // namespace
}  // namespace colony::test
