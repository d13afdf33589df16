/*
 * Checks how the preload list is read, cut into slices and loaded, and how the developer keys open
 * the bundle recorder. ByteBackend takes the SDK bridge's place, so a test decides which files
 * exist and whether writes succeed. The list goes from the res_log text asset through readResList
 * into the static resList, from which loadSlice takes its part, so the slice tests read the list
 * first. The recorder tests need another order: the save record is filled, init and preLoadRes
 * run, and then keys are pressed with frames in between.
 */
#include <memory>

#include "StartupFixture.h"
#include "framework/build_config.h"
#include "framework/res/PreloadAllResource.h"
#include "framework/save/FileRecord.h"
#include "platform/engine/Files.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "sdk/core/MavSDKBridge.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace colony::test {
namespace {

// A back end whose byte files come from a map, or that offers none (throws).
class ByteBackend : public MavSDKBridge {
public:
    bool bytesSupported = true;
    bool refuseWrites = false;  // a full disk: every write fails
    // Texts and bytes are separate stores: a file written as text is not found by a byte read.
    // deleteFile clears the name from both.
    std::map<std::string, MavBytes> bytes;
    std::map<std::string, std::string> texts;
    // Answers inside the call, so no frame is needed before the bridge counts as started.
    void initSDK(BoolCallback callback, TextCallback) override { callback(true); }
    void request(const std::string&, TextCallback) override {}
    // An unknown name gives nullopt, which keeps a missing file apart from an empty one.
    void readFile(const std::string& file, FileTextCallback cb) override {
        if (texts.count(file))
            cb(texts[file]);
        else
            cb(std::nullopt);
    }
    // Finds nothing even for names held in the byte map, which only readFileByteSync reads.
    void readFile(const std::string&, FileBytesCallback cb) override { cb(std::nullopt); }
    std::optional<std::string> readFileSync(const std::string& file) override {
        if (!texts.count(file)) return std::nullopt;
        return texts[file];
    }
    std::optional<MavBytes> readFileByteSync(const std::string& file) override {
        // Tested before the map, so a back end without byte files throws even for a name the map
        // holds.
        if (!bytesSupported) throw MavNotImplementedError("readFileByteSync is not implemented");
        if (!bytes.count(file)) return std::nullopt;
        return bytes[file];
    }
    bool writeFile(const std::string& file, const std::string& data) override {
        // A refused write leaves the earlier content as it was.
        if (refuseWrites) return false;
        texts[file] = data;
        return true;
    }
    bool writeFile(const std::string& file, const MavBytes& data) override {
        if (refuseWrites) return false;
        bytes[file] = data;
        return true;
    }
    void deleteFile(const std::string& file) override {
        texts.erase(file);
        bytes.erase(file);
    }
};

// The two using lines make frames and log public, because openWhileWritesFail is a free function
// that gets the fixture by reference.
class PreloadTest : public StartupWorld {
public:
    using World::frames;
    using World::log;

protected:
    void TearDown() override {
        // Cleared here as well as in the tests, since a failed ASSERT would skip their own
        // clean-up and leave later tests with failing writes.
        engine::Files::setFailingStep(engine::Files::Step::None);
        StartupWorld::TearDown();
    }
    void SetUp() override {
        StartupWorld::SetUp();
        // Installed after the base set-up, so that this back end is the one in place. The fixture
        // keeps a pointer to it so that tests can change its files and switches.
        backend = std::make_shared<ByteBackend>();
        MavSdkMiddleware::setSdkBridge(backend);
    }
    // Registers a list of n entries. For n = 2 the array is
    // [{"url":"bundle0","type":3},{"url":"bundle1","type":3}], and for n = 0 it is empty but still
    // valid JSON.
    void resLog(size_t n) {
        std::string items;
        // The comma goes in front of each entry but the first, so none trails at the end.
        for (size_t i = 0; i < n; ++i)
            items += (i ? "," : "") + std::string(R"({"url":"bundle)") + std::to_string(i) + R"(","type":3})";
        engine::Resources::add("res_log", std::make_shared<engine::TextAsset>(
                                              "res_log", R"({"res_log":[)" + items + R"(],"export_date":""})"));
    }
    // Replaces the whole remote configuration, so this key is the only one present.
    void enable(const char* value) { fake->tez = engine::Json{{"i_preload_res", value}}; }
    static bool read() {
        bool ok = false;
        // The result is returned straight after the call, so a callback that came later would be
        // seen as false.
        PreloadAllResource::readResList([&](bool r) { ok = r; });
        return ok;
    }
    std::shared_ptr<ByteBackend> backend;
};

TEST_F(PreloadTest, SlicesShareTheListRoundedUp) {
    // The second bound is one past the end, and both stop at n. With 120 entries a slice takes 3:
    // slice 39 is 117 to 120 and slice 40 is empty. With 101 entries the size is 3 as well, so
    // slice 33 gets only the two entries from 99.
    struct Case {
        size_t n;
        int slice;
        size_t first, last;
    } cases[] = {{120, 0, 0, 3},   {120, 39, 117, 120}, {120, 40, 120, 120}, {120, 49, 120, 120},
                 {30, 0, 0, 1},    {30, 29, 29, 30},    {30, 30, 30, 30},    {0, 0, 0, 0},
                 {101, 33, 99, 101}, {101, 34, 101, 101}};
    for (const auto& c : cases) {
        auto [first, last] = PreloadAllResource::sliceRange(c.n, c.slice);
        EXPECT_EQ(first, c.first) << c.n << "/" << c.slice;
        EXPECT_EQ(last, c.last) << c.n << "/" << c.slice;
    }
}

TEST_F(PreloadTest, TheRemoteKeyDecidesWhetherTheListIsRead) {
    resLog(3);
    struct Case {
        const char* value;  // null: key missing
        bool on;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"False", false}, {"false", false},
                 {"1", true},      {"true", true}, {"TRUE", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        // Both log checks look through the whole log, so a line left by the case before would
        // spoil them.
        log->clear();
        if (c.value)
            enable(c.value);
        else
            fake->tez = engine::Json::object();
        // Skipping the list is not a failure: the callback gets true whether the key is on or off.
        EXPECT_TRUE(read());
        EXPECT_EQ(PreloadAllResource::resList.size(), c.on ? 3u : 0u);
        EXPECT_EQ(log->contains("---> 跳过资源预加载."), !c.on);
        if (c.on) {
            EXPECT_TRUE(log->contains("--->预加载3个文件."));
        }
    }
    // No configuration at all, unlike the empty object above. The log needs no clearing, as the
    // last case has just shown that the skip line is not in it.
    fake->tez.reset();
    EXPECT_TRUE(read());
    EXPECT_TRUE(log->contains("---> 跳过资源预加载."));
}

TEST_F(PreloadTest, AMissingListIsReported) {
    // An empty text is reported like a missing file, and the callback still gets true so that
    // start-up can go on.
    engine::Resources::add("res_log", std::make_shared<engine::TextAsset>("res_log", ""));
    enable("1");
    EXPECT_TRUE(read());
    EXPECT_TRUE(log->contains("---> res_log文件不存在."));
    EXPECT_TRUE(PreloadAllResource::resList.empty());
}

TEST_F(PreloadTest, FilesTheSdkAlreadyHoldsAreNotFetchedAgain) {
    resLog(120);
    enable("1");
    ASSERT_TRUE(read());
    ASSERT_EQ(PreloadAllResource::resList.size(), 120u);
    // With 120 entries a slice holds three, so these names are the whole of slice 0.
    for (int i = 0; i < 3; ++i) backend->bytes["bundle" + std::to_string(i)] = MavBytes{'x'};
    bool done = false;
    PreloadAllResource::loadSlice(0, [&](bool ok) { done = ok; });
    EXPECT_TRUE(done);  // every file of slice 0 is present: nothing to download
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(log->contains(engine::LogLevel::Error, "本地已有=bundle" + std::to_string(i)));
    // A slice past the list reports at once.
    done = false;
    // Slice 45 would begin at entry 135, past the 120 in the list, so its range is empty.
    PreloadAllResource::loadSlice(45, [&](bool ok) { done = ok; });
    EXPECT_TRUE(done);
}

TEST_F(PreloadTest, ABackEndWithoutByteFilesMeansNothingToPreload) {
    resLog(10);
    enable("1");
    ASSERT_TRUE(read());
    backend->bytesSupported = false;
    bool done = false;
    PreloadAllResource::loadSlice(0, [&](bool ok) { done = ok; });
    EXPECT_TRUE(done);
    // The first unsupported read empties the list, so the next slice has nothing to ask the back
    // end for and reports at once.
    EXPECT_TRUE(PreloadAllResource::resList.empty());
    done = false;
    PreloadAllResource::loadSlice(1, [&](bool ok) { done = ok; });
    EXPECT_TRUE(done);
}

TEST_F(PreloadTest, TheStepsAreAddedOnceARun) {
    auto first = TaskManager::create();
    PreloadAllResource::preLoadRes(first);
    EXPECT_EQ(first->calls.size(), 53u);
    // A fresh task manager still gets no steps, so the once-only rule belongs to
    // PreloadAllResource and not to the manager passed in.
    auto second = TaskManager::create();
    PreloadAllResource::preLoadRes(second);
    EXPECT_TRUE(second->calls.empty());
    EXPECT_FALSE(PreloadAllResource::bOpenInput);  // no key watcher outside developer builds
}

TEST_F(PreloadTest, TheLogSwitchComesBackOnlyWhenTheListWasEmpty) {
    // Turned off first, so that the value init remembers differs from the one it sets.
    engine::Log::setEnabled(false);
    PreloadAllResource::init();
    EXPECT_TRUE(engine::Log::enabled());
    EXPECT_FALSE(PreloadAllResource::originDebugEnable);
    PreloadAllResource::restoreLog([](bool) {});
    EXPECT_FALSE(engine::Log::enabled());
    // The switch is global and restoreLog has just turned it off, so it is turned on again for the
    // tests that read the log.
    engine::Log::setEnabled(true);
}

TEST_F(PreloadTest, TheDeveloperKeysOpenTheRecorderAfterKeepingTheSaveRecord) {
    // Must be set before preLoadRes, which leaves bOpenInput false without it.
    build_config::DEVELOPER_KEYS = true;
    FileRecord::init([](bool) {});
    FileRecord::setData("mgrGame", "{\"level\":3}");
    PreloadAllResource::init();
    PreloadAllResource::preLoadRes(TaskManager::create());
    ASSERT_TRUE(PreloadAllResource::bOpenInput);

    // Ctrl released before P: the latch is cleared, nothing happens.
    engine::Input::pressKey(engine::Key::LeftControl);
    frames(1);
    // Press and release get a frame each, so the key watcher sees Ctrl go down and come up again
    // before P arrives.
    engine::Input::releaseKey(engine::Key::LeftControl);
    frames(1);
    engine::Input::tapKey(engine::Key::P);
    frames(2);
    EXPECT_FALSE(PreloadAllResource::recorder->isOpen());

    engine::Input::pressKey(engine::Key::LeftControl);
    frames(1);
    engine::Input::tapKey(engine::Key::P);
    frames(2);
    engine::Input::releaseKey(engine::Key::LeftControl);
    frames(1);
    EXPECT_TRUE(PreloadAllResource::recorder->isOpen());
    EXPECT_TRUE(log->contains("刷新浏览器后开始记录资源!"));
    ASSERT_TRUE(backend->texts.count(BundleResRecorder::RECORD_BACKUP_FILE));
    // Looks for a word and not for the whole value, because the value's quotes may be escaped
    // inside the copy.
    EXPECT_NE(backend->texts[BundleResRecorder::RECORD_BACKUP_FILE].find("level"), std::string::npos);
    // The live record is gone once its copy is written, so the copy is now what holds the player's
    // data.
    EXPECT_FALSE(FileRecord::getData("mgrGame"));

    // Again: saving a recording that holds nothing closes the recorder.
    engine::Input::pressKey(engine::Key::LeftControl);
    frames(1);
    engine::Input::tapKey(engine::Key::W);
    frames(2);
    EXPECT_FALSE(PreloadAllResource::recorder->isOpen());
    EXPECT_TRUE(log->contains("没有记录任何资源."));
}

// The developer keys open the recorder while the storage refuses the record's copy or the
// disk refuses the marker: the record stays until both are written, then the recorder opens.
void openWhileWritesFail(PreloadTest& t, ByteBackend& backend, bool copyRefused, bool markerFails) {
    build_config::DEVELOPER_KEYS = true;
    FileRecord::init([](bool) {});
    FileRecord::setData("mgrGame", "{\"level\":3}");
    PreloadAllResource::init();
    PreloadAllResource::preLoadRes(TaskManager::create());
    // The faults start after the set-up, so they hit only what the key press sets off. The copy
    // goes through the back end and the marker through engine::Files, so each can fail alone.
    backend.refuseWrites = copyRefused;
    if (markerFails) engine::Files::setFailingStep(engine::Files::Step::Write);
    // Cleared so that the count of failure lines below starts from the key press.
    t.log->clear();

    engine::Input::pressKey(engine::Key::LeftControl);
    t.frames(1);
    engine::Input::tapKey(engine::Key::P);
    t.frames(2);
    engine::Input::releaseKey(engine::Key::LeftControl);
    t.frames(10 * 60);  // ten seconds of tries at the growing gaps
    EXPECT_FALSE(PreloadAllResource::recorder->isOpen());
    EXPECT_EQ(FileRecord::getData("mgrGame").value_or("<none>"), "{\"level\":3}") << "the record is kept";
    EXPECT_FALSE(t.log->contains("刷新浏览器后开始记录资源!"));
    // Several tries failed in those ten seconds, but only the start of the run is logged.
    EXPECT_EQ(t.log->count("BundleResRecorder: cannot write"), 1) << "one line for the run of failures";

    // The storage is back: the next try opens the recorder.
    backend.refuseWrites = false;
    // Both faults are lifted, whichever of them the caller had chosen.
    engine::Files::setFailingStep(engine::Files::Step::None);
    // No key is pressed again: the tries begun by the first press go on by themselves. The gaps
    // have grown by now, so the next try may be some way off and forty seconds are allowed.
    t.frames(40 * 60);
    EXPECT_TRUE(PreloadAllResource::recorder->isOpen());
    ASSERT_TRUE(backend.texts.count(BundleResRecorder::RECORD_BACKUP_FILE));
    EXPECT_NE(backend.texts[BundleResRecorder::RECORD_BACKUP_FILE].find("level"), std::string::npos);
    EXPECT_FALSE(FileRecord::getData("mgrGame"));
    EXPECT_TRUE(t.log->contains("刷新浏览器后开始记录资源!"));
    EXPECT_TRUE(t.log->contains(engine::LogLevel::Info, "BundleResRecorder: the recorder's marker"));
}

TEST_F(PreloadTest, TheRecorderKeepsTheSaveRecordUntilItsCopyIsWritten) {
    openWhileWritesFail(*this, *backend, true, false);
}

TEST_F(PreloadTest, TheRecorderKeepsTheSaveRecordUntilItsMarkerIsWritten) {
    // Here the copy does get written, yet the record must stay until the marker is written too.
    openWhileWritesFail(*this, *backend, false, true);
}

TEST_F(PreloadTest, TheRecorderKeepsBundleNamesOnceAndSkipsSounds) {
    BundleResRecorder r;
    r.init();
    r.recordBundleRes("assets_game_res_prefab_0123abcd");  // not recording yet
    EXPECT_TRUE(r.resList.empty());
    r.start();
    // The part after the last underscore is cut off, so this name and the next both become
    // assets_game_res_prefab and are kept once.
    r.recordBundleRes("assets_game_res_prefab_0123abcd");
    r.recordBundleRes("assets_game_res_prefab_ffff0000");
    r.recordBundleRes("assets_game_sound_click_mp3_99");
    // An asset path is kept whole, unlike a bundle name.
    r.recordRes<engine::TextAsset>("Assets/Game/cfg/allCfgDb.json");
    r.recordRes("Assets/Game/sound/a.mp3", engine::AssetKind::AudioClip);
    // Five calls came after start: two fell together into one entry and the two sounds were left
    // out.
    ASSERT_EQ(r.resList.size(), 2u);
    EXPECT_EQ(r.resList[0].url, "assets_game_res_prefab");
    EXPECT_EQ(r.resList[0].type, 1);
    EXPECT_EQ(r.resList[1].url, "Assets/Game/cfg/allCfgDb.json");
    EXPECT_TRUE(log->contains("未知资源类型:"));
}

}  // namespace
}  // namespace colony::test
