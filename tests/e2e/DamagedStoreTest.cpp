// Starts of the real game on a damaged store file and after a run killed in the middle of
// writing it.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "framework/save/FileRecord.h"
#include "game/startup/GameBoot.h"
#include "platform/net/Http.h"
#include "support/World.h"

namespace colony::test {
namespace {

namespace fs = std::filesystem;

// Runs the game several times over one work directory and tampers with the store file between the
// runs. play() is a whole start that ends with a written record, and restart() takes the game down
// and leaves the files for the next play(). A test calls restart() before it touches the store, so
// that no running game writes over the damage. What the next start made of the file is then read
// from the directory, the log and FileRecord.
class DamagedStore : public World {
protected:
    void SetUp() override {
        World::SetUp();
        workDir = persistentDir + "/run";
        store = workDir + "/persistent/prefs.json";
    }
    void TearDown() override {
        net::Http::shutdown();
        World::TearDown();
    }
    // One run of the game up to the hand-over and a written record.
    void play() {
        std::string error;
        ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", workDir, &error)) << error;
        ASSERT_TRUE(GameBoot::boot(&error)) << error;
        ASSERT_TRUE(host->runUntil([] { return GameBoot::handoverFrame().has_value(); }, 60 * 60)) << "the game starts";
        seconds(2);  // the record's timer writes it
    }
    void restart() {
        // The old host is destroyed before the statics are reset and the new one is built;
        // assigning the new host directly would construct it while the old one still lived.
        net::Http::shutdown();
        host.reset();
        engine::StaticReset::resetAll();
        host = std::make_unique<engine::Host>();
    }
    static void put(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the next start reads it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(fs::path(store).parent_path()))
            if (e.path().filename().string().find(".tmp~") != std::string::npos) out.push_back(e.path().string());
        return out;
    }
    std::string workDir, store;
};

TEST_F(DamagedStore, TheGameStartsOnADamagedStoreAndEveryDamagedCopyIsKept) {
    play();
    const std::string intact = engine::Files::readText(store).value_or("");
    // Makes sure there is a record to lose; an unreadable store comes back as an empty string and
    // fails here too.
    ASSERT_NE(intact.find(FileRecord::RECORD_FILE_NAME), std::string::npos);

    // Half of a JSON object lacks its closing brace, so it cannot parse.
    const std::string cut = intact.substr(0, intact.size() / 2);
    restart();
    put(store, cut);
    play();
    EXPECT_TRUE(FileRecord::isNewRecord) << "the lost record is replaced by a new one";
    EXPECT_EQ(engine::Files::readText(store + ".bad"), cut);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "kept as " + fs::absolute(store).lexically_normal().string() + ".bad"))
        << log->dump();

    restart();
    put(store, "\x01\xff garbage");
    play();
    EXPECT_EQ(engine::Files::readText(store + ".bad"), cut) << "the older copy stays";
    // A second damaged file gets a numbered name, so both copies can be compared byte for byte.
    EXPECT_EQ(engine::Files::readText(store + ".bad.2"), "\x01\xff garbage");
}

TEST_F(DamagedStore, ARunKilledWhileWritingLeavesNoTemporaryFileAfterTheNextStart) {
    play();
    // Read before restart(), while the first run's record is still loaded.
    const int64_t age = FileRecord::getLocalAge();
    const std::string intact = engine::Files::readText(store).value_or("");
    ASSERT_FALSE(intact.empty());
    restart();

    // The store is rewritten, whole and large, until the writer is killed mid-write.
    engine::Json big = engine::Json::parse(intact);
    // 32 << 20 is 33,554,432 bytes, which makes each write long enough to be interrupted. The text
    // stays valid JSON and still holds the record.
    big["padding"] = std::string(32 << 20, 'p');
    const std::string text = big.dump();
    bool leftBehind = false;
    // The kill can also land just after a rename, when no temporary file is left, so it is tried
    // up to five times.
    for (int attempt = 0; attempt < 5 && !leftBehind; ++attempt) {
        pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // The child never leaves this loop, so it cannot run on into the rest of the test or
            // its teardown.
            for (;;) engine::Files::writeAtomic(store, text);
        }
        // Until the writer has a temporary file out (a loaded machine may take seconds to start it).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kWaitSeconds);
        while (leftovers().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        // Looked at again once the writer has been reaped, when it can no longer rename or create
        // anything.
        leftBehind = !leftovers().empty();
    }
    ASSERT_TRUE(leftBehind) << "the writer was killed between the temporary file and the rename";

    play();
    EXPECT_TRUE(leftovers().empty());
    EXPECT_FALSE(FileRecord::isNewRecord) << "the record decodes";
    // The age may have grown during the new run, so only a lower value would mean the record was
    // lost.
    EXPECT_GE(FileRecord::getLocalAge(), age);
}

}  // namespace
}  // namespace colony::test
