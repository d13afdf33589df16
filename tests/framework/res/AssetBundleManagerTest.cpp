/*
 * Drives the asset bundle manager from manifest loading through downloads, dependencies and scene
 * loading, using bundles packed by the fixture. The usual order is to pack, start the manager,
 * request assets and step frames until the callbacks have run. Requests use plain bundle names,
 * which the manifest turns into suffixed file names; the download counts, errors and reference
 * counts are kept under those file names. BundleFaults makes chosen bundles late, missing, invalid
 * or unanswered, and the tests then read the manager's static state to see that failures still
 * finish with a null asset.
 */
#include <gtest/gtest.h>

#include "framework/res/AppConst.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/BundleFaults.h"
#include "framework/res/ResFixture.h"
#include "framework/res/ResSettings.h"

using colony::test::ResWorld;
using engine::AssetKind;

namespace {

// Separates "not answered yet" from "answered with null", which a null asset alone could not do.
// The frame number tells whether an answer came later than the request.
struct Got {
    bool called = false;
    engine::AssetPtr asset;
    int64_t frame = -1;
};

void load(const std::string& bundle, const std::string& asset, AssetType type, Got& got) {
    // The callback holds a reference to the caller's Got, so that object must stay alive until the
    // answer has arrived or no more frames are stepped.
    AssetBundleManager::LoadAsyncAsset(bundle, asset, type, [&got](engine::AssetPtr a) {
        got.called = true;
        got.asset = std::move(a);
        got.frame = engine::Time::frameCount();
    });
}

std::string png(int w, int h) {
    // The explicit length of 16 keeps the zero bytes, at which a plain C string would stop.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (int v : {w, h})
        for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<char>((v >> shift) & 0xff));
    return b;
}

class BundleManager : public ResWorld {
protected:
    void SetUp() override {
        ResWorld::SetUp();
        // The folder path, lower-cased and joined with underscores, gives the bundle name: both
        // files in Assets/Game/cfg end up in assets_game_cfg. Files are only registered here; each
        // test that needs the bundles calls pack() itself.
        packer.addFile("Assets/Game/cfg/allCfgDb.json", R"({"role_db":{}})");
        packer.addFile("Assets/Game/cfg/other.json", "[1,2]");
        packer.addFile("Assets/Game/kev/base/base_kez.bytes", "base descriptor");
        packer.addFile("Assets/Game/kev/main/main_kez.bytes", "main descriptor");
        packer.addFile("Assets/Game/kev/main/Panel Game.png", png(4, 2));
        packer.addFile("Assets/Game/scenes/SceneMain.scene", R"({"objects":[{"name":"SceneRoot"}]})");
        packer.addDependency("assets_game_kev_main", "assets_game_kev_base");
    }
};

}  // namespace

TEST_F(BundleManager, ManifestMapsSuffixedFileNamesToBundleNames) {
    // The part after the last underscore is taken as the suffix and cut off to get the lookup
    // name. Names that map to nothing come back unchanged from appendMd5ToBundle and count as not
    // existing.
    const std::string digest = "0123456789abcdef0123456789abcdef";
    AssetBundleManager::setAssetBundleManifestObject(std::make_shared<AssetBundleManifest>(
        "assetbundlemanifest", std::map<std::string, std::vector<std::string>>{
                                   {"assets_game_cfg_" + digest, {}}, {"_lonely", {}}, {"plain", {}}}));
    struct Case {
        std::string name;
        bool exists;
        std::string file;
    } cases[] = {
        {"assets_game_cfg", true, "assets_game_cfg_" + digest},
        {"assets_game", false, "assets_game"},  // cut only at the last "_"
        {"", false, ""},                        // "_lonely": "_" at position 0 maps nothing
        {"plain", false, "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetBundleManager::IsAssetsBundleNameExists(c.name), c.exists) << c.name;
        EXPECT_EQ(AssetBundleManager::appendMd5ToBundle(c.name), c.file) << c.name;
    }
    EXPECT_TRUE(log->contains("init AssetBundleManifestObject"));
    // A second manifest warns and replaces.
    AssetBundleManager::setAssetBundleManifestObject(
        std::make_shared<AssetBundleManifest>("m", std::map<std::string, std::vector<std::string>>{}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "AssetBundleManifest is Exists."));
}

TEST_F(BundleManager, InitializeLoadsTheManifestFromTheContentFolderAFrameLater) {
    pack();
    // With false the call returns while the manifest is still on its way, which lets the test see
    // the state before and after its arrival.
    startManager(false);
    EXPECT_EQ(AssetBundleManager::m_BaseResPath, "file://" + streamingDir + "/");
    EXPECT_EQ(AssetBundleManager::Inst, manager);
    EXPECT_FALSE(manifestLoaded);
    ASSERT_TRUE(until([&] { return manifestLoaded; }));
    EXPECT_TRUE(log->contains("set AssetBundleManifestObject"));
    EXPECT_EQ(AssetBundleManager::appendMd5ToBundle("assets_game_cfg"), fileOf("assets_game_cfg"));
    // Dependencies are both looked up and listed by suffixed file name, not by the plain names
    // used in requests.
    EXPECT_EQ(AssetBundleManager::m_AssetBundleManifest->GetAllDependencies(fileOf("assets_game_kev_main")),
              std::vector<std::string>{fileOf("assets_game_kev_base")});
    EXPECT_TRUE(AssetBundleManager::m_InProgressOperations.empty());
}

TEST_F(BundleManager, TwoAssetsOfOneBundleCauseOneDownloadAndACountOfTwo) {
    pack();
    startManager();
    Got a, b;
    // Remembered so that the answer can be shown to come in a later frame; a callback must not run
    // inside the call that asked for it.
    const int64_t asked = engine::Time::frameCount();
    load("assets_game_cfg", "allCfgDb", AssetKind::Text, a);
    load("Assets_Game_Cfg", "OTHER", AssetKind::Text, b);  // names are lower-cased
    EXPECT_FALSE(a.called);
    ASSERT_TRUE(until([&] { return a.called && b.called; }));
    EXPECT_GT(a.frame, asked);
    const std::string file = fileOf("assets_game_cfg");
    // Both requests were made before any frame passed, so the second one has to join the download
    // already under way. Each still counts as one reference, hence 2 below.
    EXPECT_EQ(BundleWebRequest::requestCount(file), 1);
    // Checked before indexing, since operator[] on a map would insert an empty entry for a missing
    // file and the next line would then dereference it.
    ASSERT_TRUE(AssetBundleManager::m_LoadedAssetBundles.count(file));
    EXPECT_EQ(AssetBundleManager::m_LoadedAssetBundles[file]->m_ReferencedCount, 2);
    auto text = std::dynamic_pointer_cast<engine::TextAsset>(a.asset);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), R"({"role_db":{}})");
    EXPECT_EQ(std::dynamic_pointer_cast<engine::TextAsset>(b.asset)->text(), "[1,2]");
}

TEST_F(BundleManager, LookupsAreTypedAndAPictureGivesATextureAndASprite) {
    pack();
    startManager();
    Got tex, sprite, any, wrong;
    // The same picture is asked for twice under different kinds, and the kind decides which object
    // comes back. Passing nullopt accepts whatever kind is stored under the name, while a kind
    // that does not fit gives null through the normal callback instead of leaving the request
    // open.
    load("assets_game_kev_main", "panel game", AssetKind::Texture, tex);
    load("assets_game_kev_main", "panel game", AssetKind::Sprite, sprite);
    load("assets_game_kev_main", "main_kez", std::nullopt, any);
    load("assets_game_kev_main", "main_kez", AssetKind::Prefab, wrong);
    ASSERT_TRUE(until([&] { return tex.called && sprite.called && any.called && wrong.called; }));
    auto t = std::dynamic_pointer_cast<engine::Texture2D>(tex.asset);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->height, 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::Sprite>(sprite.asset));
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::TextAsset>(any.asset));
    EXPECT_EQ(wrong.asset, nullptr);
}

TEST_F(BundleManager, AnAssetWaitsForItsDependenciesAndTheirCountsRise) {
    pack();
    startManager();
    // Only the dependency is held back. The main bundle's asset may still not be delivered before
    // it, so the answer comes at least 5 + 1 frames after the request.
    BundleFaults::delayFrames["assets_game_kev_base"] = 5;
    Got got;
    const int64_t asked = engine::Time::frameCount();
    load("assets_game_kev_main", "main_kez", AssetKind::Text, got);
    const std::string main = fileOf("assets_game_kev_main"), base = fileOf("assets_game_kev_base");
    // The dependency list is already filled in when the request returns, before a frame has been
    // stepped.
    EXPECT_EQ(AssetBundleManager::m_Dependencies[main], std::vector<std::string>{base});
    ASSERT_TRUE(until([&] { return got.called; }));
    EXPECT_GE(got.frame, asked + 6);
    EXPECT_TRUE(got.asset);
    Got again;
    load("assets_game_kev_main", "main_kez", AssetKind::Text, again);
    ASSERT_TRUE(until([&] { return again.called; }));
    // A repeated request raises the count of the bundle and of its dependency alike, although
    // nothing is downloaded again. Both must therefore stand at 2.
    EXPECT_EQ(AssetBundleManager::m_LoadedAssetBundles[main]->m_ReferencedCount, 2);
    EXPECT_EQ(AssetBundleManager::m_LoadedAssetBundles[base]->m_ReferencedCount, 2);
    EXPECT_EQ(BundleWebRequest::requestCount(base), 1);
}

TEST_F(BundleManager, FailuresEndWithNullAreRecordedOnceAndNotRetried) {
    // The faulty bundle can differ from the requested one: when a dependency fails, the error is
    // stored under the dependency, yet the requested asset is null as well.
    struct Case {
        const char* what;
        std::function<void()> inject;
        std::string bundle, asset;
        std::string faulty;     // bundle whose download fails ("" when none)
        std::string errorPart;  // in the recorded error
    } cases[] = {
        {"missing bundle", [] { BundleFaults::missing.insert("assets_game_cfg"); }, "assets_game_cfg", "allcfgdb",
         "assets_game_cfg", "Cannot read file"},
        {"invalid bundle", [] { BundleFaults::invalid.insert("assets_game_cfg"); }, "assets_game_cfg", "allcfgdb",
         "assets_game_cfg", "is not a valid asset bundle."},
        {"missing asset", [] { BundleFaults::missingAssets["assets_game_cfg"] = {"allcfgdb"}; }, "assets_game_cfg",
         "allcfgdb", "", ""},
        {"failed dependency", [] { BundleFaults::missing.insert("assets_game_kev_base"); }, "assets_game_kev_main",
         "main_kez", "assets_game_kev_base", "Cannot read file"},
        {"unknown bundle", [] {}, "assets_game_nothing", "x", "assets_game_nothing", "Cannot read file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so the fixture is rebuilt by hand to clear the manager's
        // static state. The first TearDown closes the SetUp done by the framework, and the last
        // SetUp is closed by the framework's own TearDown.
        TearDown();
        SetUp();
        pack();
        startManager();
        // Injected after the start so that the manifest loads normally and only the bundle request
        // meets the fault.
        c.inject();
        Got first, second;
        load(c.bundle, c.asset, AssetKind::Text, first);
        load(c.bundle, c.asset, AssetKind::Text, second);
        ASSERT_TRUE(until([&] { return first.called && second.called; }));
        EXPECT_EQ(first.asset, nullptr);
        EXPECT_EQ(second.asset, nullptr);
        // Here the bundle itself arrived and only the asset in it is absent. That is no download
        // error, so the checks on recorded errors do not apply.
        if (c.faulty.empty()) {
            EXPECT_TRUE(AssetBundleManager::m_DownloadingErrors.empty());
            continue;
        }
        // The unknown bundle is not in the manifest, so it has no suffixed name and is requested
        // and recorded under its plain one.
        std::string file = c.faulty == "assets_game_nothing" ? c.faulty : fileOf(c.faulty);
        ASSERT_EQ(AssetBundleManager::m_DownloadingErrors.size(), 1u);
        const std::string& err = AssetBundleManager::m_DownloadingErrors[file];
        EXPECT_NE(err.find("Failed downloading bundle " + file + " from file://"), std::string::npos) << err;
        EXPECT_NE(err.find(c.errorPart), std::string::npos) << err;
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, err));
        // A later request ends at once (next frame) and sends nothing new.
        Got later;
        load(c.bundle, c.asset, AssetKind::Text, later);
        host->step();
        EXPECT_TRUE(later.called);
        EXPECT_EQ(later.asset, nullptr);
        // Three requests have been made by now, two together and one after the failure, and the
        // recorded error kept the last from starting another download.
        EXPECT_EQ(BundleWebRequest::requestCount(file), 1);
        EXPECT_TRUE(AssetBundleManager::m_InProgressOperations.empty());
    }
}

TEST_F(BundleManager, ADroppedAnswerEndsByTheThirtySecondTimeOut) {
    pack();
    startManager();
    EXPECT_EQ(ResSettings::bundleRequestTimeout, 30.0f);
    BundleFaults::dropped.insert("assets_game_cfg");
    Got got;
    load("assets_game_cfg", "allcfgdb", AssetKind::Text, got);
    // Stops half a second short of the limit, then goes on to 30.5 s. The two checks pin the
    // time-out between those moments, so it can neither fire early nor leave the request hanging.
    seconds(29.5f);
    EXPECT_FALSE(got.called);
    seconds(1.0f);
    ASSERT_TRUE(got.called);
    EXPECT_EQ(got.asset, nullptr);
    EXPECT_NE(AssetBundleManager::m_DownloadingErrors[fileOf("assets_game_cfg")].find("Request timeout"),
              std::string::npos);
}

TEST_F(BundleManager, RequestsBeforeTheManifestWaitForItAndUseTheSuffixedName) {
    pack();
    startManager(false);
    Got got;
    // Asked before the manifest is there, when the suffixed name cannot be known yet. The request
    // has to wait; sending it at once would use the plain name, which the last check rules out.
    load("assets_game_cfg", "allcfgdb", AssetKind::Text, got);
    ASSERT_TRUE(until([&] { return got.called; }));
    EXPECT_TRUE(manifestLoaded);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::TextAsset>(got.asset));
    EXPECT_EQ(BundleWebRequest::requestCount(fileOf("assets_game_cfg")), 1);
    EXPECT_EQ(BundleWebRequest::requestCount("assets_game_cfg"), 0);
}

TEST_F(BundleManager, AFailedManifestFailsTheWaitingRequestsWithALog) {
    struct Case {
        const char* what;
        std::function<void()> inject;
    } cases[] = {
        {"manifest bundle missing", [] { BundleFaults::missing.insert(AppConst::PublishAssetDirName); }},
        {"manifest asset missing",
         [] { BundleFaults::missingAssets[AppConst::PublishAssetDirName] = {AssetBundleManager::kManifestAssetName}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        pack();
        // Must come before the manager starts, because starting it is what requests the manifest.
        c.inject();
        startManager(false);
        Got waiting;
        load("assets_game_cfg", "allcfgdb", AssetKind::Text, waiting);
        ASSERT_TRUE(until([&] { return waiting.called; }));
        EXPECT_EQ(waiting.asset, nullptr);
        EXPECT_FALSE(manifestLoaded);
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, "AssetBundleManifest failed"));
        // Later requests fail too instead of waiting.
        Got later;
        load("assets_game_cfg", "allcfgdb", AssetKind::Text, later);
        EXPECT_TRUE(until([&] { return later.called; }, 3));
        // Without a manifest no file name can be resolved, so neither the waiting request nor the
        // later one may reach the download stage.
        EXPECT_EQ(BundleWebRequest::requestCount(fileOf("assets_game_cfg")), 0);
    }
}

TEST_F(BundleManager, ASceneWithActivationHeldIsDoneAtProgressPointNine) {
    pack();
    startManager();
    bool held = false;
    // Passing false holds activation back. The callback still runs once loading has gone as far as
    // it can, at progress 0.9, and at that point none of the scene's objects exist yet.
    auto op = AssetBundleManager::LoadAsyncLevel("assets_game_scenes", "SceneMain", false, [&] { held = true; });
    ASSERT_TRUE(until([&] { return held; }));
    ASSERT_TRUE(op->m_Request);
    EXPECT_FLOAT_EQ(op->m_Request->progress(), 0.9f);
    EXPECT_EQ(engine::GameObject::find("SceneRoot"), nullptr);
    // Releasing the hold activates the scene within this call: the checks below run without
    // another frame being stepped.
    op->setAllowSceneActivation(true);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(engine::SceneManager::activeScene(), "SceneMain");
    EXPECT_NE(engine::GameObject::find("SceneRoot"), nullptr);

    bool missingDone = false;
    // A scene missing from an existing bundle still ends with its callback, so a caller waiting on
    // it is not stuck; the failure shows in the error log.
    AssetBundleManager::LoadAsyncLevel("assets_game_scenes", "NoScene", true, [&] { missingDone = true; });
    ASSERT_TRUE(until([&] { return missingDone; }));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "Scene 'NoScene' couldn't be loaded"));
}
