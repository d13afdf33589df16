/*
 * Checks the storage facade against the real files below a fresh persistent folder, reading them
 * directly as well as through the facade. Values stored by key lie under "mavsdk" and game files
 * under "game", and both go through the same name check and the same write-then-rename step. One
 * test replaces the disk with an in-memory module to show who receives the calls after that. The
 * tests run on World itself, so no server or SDK configuration is involved.
 */
#include <filesystem>
#include <fstream>

#include "platform/engine/Files.h"
#include "sdk/core/MavCacheStorage.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavStorageManager.h"
#include "support/World.h"

namespace {

using colony::test::World;

// Reads around the storage manager. The marker keeps a missing file apart from an empty one.
std::string fileAt(const std::string& path) { return engine::Files::readText(path).value_or("<missing>"); }

TEST_F(World, StorageValueIsExactlyItsUtf8BytesInOneFilePerKey) {
    EXPECT_EQ(MavStorageManager::getStorage("x", "d"), "d");
    MavStorageManager::setStorage("x", "");
    EXPECT_EQ(MavStorageManager::getStorage("x", "d"), "d") << "an empty value reads as the default";

    // Quotes, non-ASCII characters and a final line feed would each reveal escaping, re-encoding
    // or trimming on the way to the disk.
    const std::string value = "{\"uuid\":\"蚂蚁_7\"}\n";
    MavStorageManager::setStorage("x", value);
    EXPECT_EQ(MavStorageManager::getStorage("x", "d"), value);
    EXPECT_EQ(fileAt(persistentDir + "/mavsdk/x"), value);

    // A slash in a key makes a subfolder, so the key maps directly to a path.
    MavStorageManager::setStorage("dev/isTezDebugOpen", "true");
    EXPECT_EQ(fileAt(persistentDir + "/mavsdk/dev/isTezDebugOpen"), "true");
    EXPECT_EQ(MavStorageManager::getStorage("dev/isTezDebugOpen", "false"), "true");
}

TEST_F(World, StorageRefusesNamesThatLeaveTheirFolder) {
    MavStorageManager::setStorage("inside", "kept");
    // Covers parent steps at the start, in the middle and at the end, an absolute path, a
    // backslash, an empty name and a name ending in a slash.
    const char* bad[] = {"../x", "/etc/x", "a/../../x", "..", "a\\b", "", "dir/", "a/.."};
    for (const char* name : bad) {
        // Each name must produce its own warning, so the previous one is cleared first.
        log->clear();
        MavStorageManager::setStorage(name, "evil");
        EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "存储名不合法")) << name;
        EXPECT_EQ(MavStorageManager::getStorage(name, "def"), "def") << name;
        MavStorageManager::writeFile(name, std::string("evil"));
        // The write just before was refused too; a read that found a value would mean the file had
        // been made somewhere.
        EXPECT_FALSE(MavStorageManager::readFileSync(name).has_value()) << name;
    }
    // The length is given because a plain literal would end at the NUL and test the harmless name
    // "a".
    std::string withNul("a\0b", 3);
    MavStorageManager::setStorage(withNul, "evil");
    EXPECT_EQ(MavStorageManager::getStorage(withNul, "def"), "def");
    // From "mavsdk" or "game", "../x" would land directly in the persistent folder; the next line
    // looks one level higher.
    EXPECT_FALSE(std::filesystem::exists(persistentDir + "/x"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(persistentDir).parent_path() / "x"));
    EXPECT_EQ(MavStorageManager::getStorage("inside", ""), "kept");
    EXPECT_TRUE(MavCacheStorage::isSafeName("a/b.c/d"));
    // Only a path part that is exactly ".." is refused; dots at the start or end of a longer name
    // are allowed.
    EXPECT_TRUE(MavCacheStorage::isSafeName("..a/b.."));
}

TEST_F(World, StorageWriteKilledBeforeRenameLeavesTheOldValue) {
    EXPECT_TRUE(MavStorageManager::setStorage("k", "old"));
    EXPECT_TRUE(MavStorageManager::writeFile("save.json", std::string("old save")));
    // From here on writes stop after the temporary file and before the rename, as if the process
    // had been killed there. The target changes only through the rename, which is why the old
    // contents survive.
    engine::Files::setFailBeforeRename(true);
    EXPECT_FALSE(MavStorageManager::setStorage("k", "new")) << "the failure reaches the caller";
    EXPECT_FALSE(MavStorageManager::writeFile("save.json", std::string("new save")));
    EXPECT_FALSE(MavStorageManager::writeFile("bin", MavBytes{1}));
    // A refused name is reported like a failed write, with false.
    EXPECT_FALSE(MavStorageManager::writeFile("../out", std::string("refused")));
    // Switched off before the reads, so that nothing after this point runs with the simulated
    // failure.
    engine::Files::setFailBeforeRename(false);
    EXPECT_EQ(MavStorageManager::getStorage("k", ""), "old");
    EXPECT_EQ(MavStorageManager::readFileSync("save.json").value_or(""), "old save");
}

TEST_F(World, StorageGameFilesAsTextAndBytes) {
    bool called = false;
    // The parameter type of the callback selects the overload: optional text here, optional bytes
    // further down. A missing file is answered with an empty optional, not with empty text.
    MavStorageManager::readFile("missing", [&](const std::optional<std::string>& text) {
        called = true;
        EXPECT_FALSE(text.has_value());
    });
    EXPECT_TRUE(called) << "answered before returning";

    // NUL bytes inside and at the end, and 0xFF, which is never valid in UTF-8, show that bytes
    // are not treated as text.
    MavBytes bytes = {0, 1, 0xFF, 'a', 0};
    MavStorageManager::writeFile("bin/blob", bytes);
    EXPECT_EQ(MavStorageManager::readFileByteSync("bin/blob"), bytes);
    // The literal is split because "\xFFa" would be read as one longer hex escape, and the length
    // 5 keeps the NULs.
    EXPECT_EQ(fileAt(persistentDir + "/game/bin/blob"), std::string("\0\1\xFF" "a\0", 5));
    std::optional<MavBytes> got;
    MavStorageManager::readFile("bin/blob", [&](const std::optional<MavBytes>& b) { got = b; });
    EXPECT_EQ(got, bytes);

    MavStorageManager::writeFile("record_game943", std::string("存档"));
    EXPECT_EQ(MavStorageManager::readFileSync("record_game943"), "存档");
    MavStorageManager::deleteFile("record_game943");
    MavStorageManager::deleteFile("record_game943");  // missing: nothing happens
    EXPECT_FALSE(MavStorageManager::readFileSync("record_game943").has_value());
    EXPECT_FALSE(std::filesystem::exists(persistentDir + "/game/record_game943"));
}

// A storage module that keeps only key values. The file calls are stubs: writes report success and
// store nothing, reads answer at once with an empty optional.
struct MemoryStorage : MavStorageInterface {
    std::map<std::string, std::string> values;
    std::optional<std::string> hook_getStorage(const std::string& key) override {
        auto it = values.find(key);
        // An absent key gives an empty optional, which the manager turns into the caller's
        // default.
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    bool hook_setStorage(const std::string& key, const std::string& data) override {
        values[key] = data;
        return true;
    }
    void hook_readFile(const std::string&, const TextCallback& cb) override { cb(std::nullopt); }
    void hook_readFile(const std::string&, const BytesCallback& cb) override { cb(std::nullopt); }
    bool hook_writeFile(const std::string&, const std::string&) override { return true; }
    bool hook_writeFile(const std::string&, const MavBytes&) override { return true; }
    void hook_deleteFile(const std::string&) override {}
    std::optional<std::string> hook_readFileSync(const std::string&) override { return std::nullopt; }
    std::optional<MavBytes> hook_readFileByteSync(const std::string&) override { return std::nullopt; }
};
// Behaves the same but has a type name of its own, since the log line about the chosen module
// contains that name.
struct SecondStorage : MemoryStorage {};

TEST_F(World, FirstStorageModuleKeepsStorage) {
    MavLog::setDebug(true);
    // Written while the disk is still in charge, so the checks below can tell the two stores
    // apart.
    MavStorageManager::setStorage("k", "on disk");
    auto first = std::make_shared<MemoryStorage>();
    auto second = std::make_shared<SecondStorage>();
    MavStorageManager::Instance().setStorageDelegate(first);
    EXPECT_TRUE(log->contains("设置存档module:MemoryStorage"));
    // The second module is turned away without a log line, and the empty map below confirms that
    // no write reached it.
    MavStorageManager::Instance().setStorageDelegate(second);
    EXPECT_FALSE(log->contains("SecondStorage"));

    EXPECT_EQ(MavStorageManager::getStorage("k", "def"), "def") << "values are not carried over";
    MavStorageManager::setStorage("k", "in memory");
    EXPECT_EQ(first->values["k"], "in memory");
    EXPECT_TRUE(second->values.empty());
    // The later write went to memory only; the file still has its earlier value.
    EXPECT_EQ(fileAt(persistentDir + "/mavsdk/k"), "on disk");
}

TEST_F(World, StorageFoldersLoseTheLeftoversOfInterruptedWritesWhenFirstUsed) {
    const std::string game = persistentDir + "/game";
    // Made through the engine and not the storage manager, because the clean-up runs when the
    // manager first uses the folder and must find the leftovers there.
    ASSERT_TRUE(engine::Files::makeDirs(game));
    // Pid 1 never wrote here but is alive: kept. A pid past the system's range: gone.
    const std::string dead = game + "/record_game943.tmp~2147483646-0";
    // The number after "~" is the process id of the writer, and it decides whether the file is
    // taken for abandoned.
    const std::string alive = game + "/record_game943.tmp~1-0";
    for (const auto& path : {dead, alive}) std::ofstream(path) << "{\"half";
    // This read is the first use and so triggers the clean-up. It finds no save, since a temporary
    // file never counts as the real one.
    EXPECT_EQ(MavStorageManager::readFileSync("record_game943"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(alive));
}

}  // namespace
