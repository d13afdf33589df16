/*
 * Drives ResLoader from asset key to callback against bundles packed for each test. A key yields a
 * bundle name and a cache key; requests made while a load is pending share it, and later ones are
 * answered from OBJECT_CACHE. Apart from the name-mapping test, each calls pack() and
 * startManager() first and then steps frames until its callbacks have run. Request counts and log
 * lines show what was loaded once, and BundleFaults makes chosen bundles or assets fail.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/res/BundleFaults.h"
#include "framework/res/ResFixture.h"
#include "framework/res/ResLoader.h"

using colony::test::ResWorld;

namespace {

constexpr const char* kCfg = "Assets/Game/cfg/allCfgDb.json";

class Loader : public ResWorld {
protected:
    // Files are only added here and not yet packed, so a test can still add more or replace the
    // packer before it calls pack().
    void SetUp() override {
        ResWorld::SetUp();
        packer.addFile(kCfg, R"({"tables":1})");
        packer.addFile("Assets/Game/cfg/extra.json", "{}");
        packer.addFile("Assets/Game/res/prefab/carryFoodObject.prefab", R"({"name":"carryFoodObject"})");
        packer.addFile("Assets/Game/kev/base/base_kez.bytes", "base");
        packer.addFile("Assets/Game/kev/main/main_kez.bytes", "main");
        packer.addFile("Assets/Game/kev/main/icon.txt", "icon");
        packer.addDependency("assets_game_kev_main", "assets_game_kev_base");
    }
};

}  // namespace

TEST_F(Loader, KeysMapToAssetNamesCacheKeysAndBundleNames) {
    // While the manifest map is empty, the name falls back to the form for a single file. The
    // folder part is lower-cased with slashes, spaces and dots as underscores, and the file name
    // keeps its case: Assets/My Game/v1.2/a.b.prefab gives assets_my_game_v1_2_a_b_prefab.
    struct Case {
        std::string key, asset, cacheKey, bundleListed, bundleUnlisted;
    } cases[] = {
        {kCfg, "allCfgDb", std::string(kCfg) + "|allCfgDb", "assets_game_cfg", "assets_game_cfg_allCfgDb_json"},
        {"Assets/My Game/v1.2/a.b.prefab", "a.b", "Assets/My Game/v1.2/a.b.prefab|a.b", "assets_my_game_v1_2",
         "assets_my_game_v1_2_a_b_prefab"},
        {"Assets\\Game\\X.png", "X", "Assets\\Game\\X.png|X", "assets_game", "assets_game_X_png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResLoader::getAssetNameByKey(c.key), c.asset);
        EXPECT_EQ(ResLoader::getObjectCacheKey(c.key, ""), c.cacheKey);
        EXPECT_EQ(ResLoader::getObjectCacheKey(c.key, "Given"), c.key + "|Given");
        EXPECT_EQ(ResLoader::getAssetBundleNameByKey(c.key), c.bundleUnlisted);
    }
    // Once the folder's bundle is listed, the same keys give the folder name. Being listed is what
    // counts; the file names f1 to f3 are not returned.
    AssetBundleManager::m_AssetBundleHashMap = {{"assets_game_cfg", "f1"}, {"assets_my_game_v1_2", "f2"},
                                                {"assets_game", "f3"}};
    for (const auto& c : cases) EXPECT_EQ(ResLoader::getAssetBundleNameByKey(c.key), c.bundleListed);
}

TEST_F(Loader, ConcurrentRequestsShareOneLoadAndAnswerInCallOrder) {
    pack();
    startManager();
    std::vector<std::string> order;
    ResLoader::loadRes<engine::TextAsset>(kCfg, [&](std::shared_ptr<engine::TextAsset> t) {
        order.push_back("first:" + (t ? t->text() : "null"));
    });
    // Naming the asset outright gives the same cache key as deriving it from the path, so this
    // request joins the load already under way.
    ResLoader::loadRes<engine::TextAsset>(kCfg, "allCfgDb", [&](std::shared_ptr<engine::TextAsset> t) {
        order.push_back("second:" + (t ? t->text() : "null"));
    });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(ResLoader::loadingRequestCallbackList.size(), 1u);
    ASSERT_TRUE(until([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{R"(first:{"tables":1})", R"(second:{"tables":1})"}));
    EXPECT_EQ(BundleWebRequest::requestCount(fileOf("assets_game_cfg")), 1);
    EXPECT_TRUE(ResLoader::loadingRequestCallbackList.empty());
    EXPECT_EQ(ResLoader::OBJECT_CACHE[std::string(kCfg) + "|allCfgDb"].assetBundleName, "assets_game_cfg");

    // Cached: answered inside the call, as the asked type or null.
    bool text = false, wrongType = false;
    ResLoader::loadRes<engine::TextAsset>(kCfg, [&](std::shared_ptr<engine::TextAsset> t) { text = t != nullptr; });
    ResLoader::loadRes<engine::Texture2D>(kCfg, [&](std::shared_ptr<engine::Texture2D> t) { wrongType = t == nullptr; });
    EXPECT_TRUE(text);
    EXPECT_TRUE(wrongType);
    // isCached asks only whether the key has an entry, whatever the type, while getCache gives
    // null when the stored asset is not of the asked type.
    EXPECT_TRUE(ResLoader::isCached<engine::Texture2D>(kCfg));
    EXPECT_TRUE(ResLoader::getCache<engine::TextAsset>(kCfg, "allCfgDb"));
    EXPECT_FALSE(ResLoader::getCache<engine::PrefabAsset>(kCfg));
}

TEST_F(Loader, AWrongTypeOnFirstLoadGivesNullAndPrefabsLoadAsTemplates) {
    pack();
    startManager();
    std::shared_ptr<engine::PrefabAsset> prefab;
    bool prefabDone = false, wrongDone = false;
    std::shared_ptr<engine::TextAsset> wrong;
    const std::string key = "Assets/Game/res/prefab/carryFoodObject.prefab";
    ResLoader::loadRes<engine::PrefabAsset>(key, [&](std::shared_ptr<engine::PrefabAsset> p) {
        prefab = p;
        prefabDone = true;
    });
    // Shares its cache key with the prefab request above. The asset is a prefab, so this callback
    // gets null while the other one gets the template.
    ResLoader::loadRes<engine::TextAsset>(key, [&](std::shared_ptr<engine::TextAsset> t) {
        wrong = t;
        wrongDone = true;
    });
    ASSERT_TRUE(until([&] { return prefabDone && wrongDone; }));
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->root["name"], "carryFoodObject");
    EXPECT_EQ(wrong, nullptr);
}

TEST_F(Loader, FailuresAreCachedAsNullAndNotRetried) {
    pack();
    startManager();
    // The fault lists the asset in lower case, although the key spells it allCfgDb.
    BundleFaults::missingAssets["assets_game_cfg"] = {"allcfgdb"};
    int calls = 0;
    // Starts out non-null, so a null afterwards must have come from the callback.
    std::shared_ptr<engine::TextAsset> got = std::make_shared<engine::TextAsset>("x", "");
    ResLoader::loadRes<engine::TextAsset>(kCfg, [&](std::shared_ptr<engine::TextAsset> t) {
        ++calls;
        got = t;
    });
    ASSERT_TRUE(until([&] { return calls == 1; }));
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(ResLoader::isCached(kCfg));
    ResLoader::loadRes<engine::TextAsset>(kCfg, [&](std::shared_ptr<engine::TextAsset>) { ++calls; });
    EXPECT_EQ(calls, 2);  // at once, from the cache
}

// A missing asset, in a bundle that exists or in none, is logged with its name the first
// time it is asked for; later requests are answered from the cache without a new line.
TEST_F(Loader, AMissingAssetIsLoggedOnceWithItsName) {
    pack();
    startManager();
    const std::string inBundle = "Assets/Game/cfg/none.json", noBundle = "Assets/Art/effect/prefab/943_e_none.prefab";
    int calls = 0;
    // All four requests are made before this test steps another frame, so the single log line has
    // to hold for requests that overlap as well.
    for (int round = 0; round < 2; ++round)
        for (const std::string& key : {inBundle, noBundle})
            ResLoader::loadRes<engine::Asset>(key, [&](std::shared_ptr<engine::Asset> a) { calls += a == nullptr; });
    ASSERT_TRUE(until([&] { return calls == 4; }));
    for (const std::string& key : {inBundle, noBundle}) {
        EXPECT_EQ(log->count(key + "|"), 1) << key;
        EXPECT_TRUE(log->contains(engine::LogLevel::Error, "ResLoader: no asset " + ResLoader::getObjectCacheKey(key, "")))
            << key;
    }
    // This asset lies in the same bundle as none.json and must not be reported along with it.
    EXPECT_FALSE(log->contains(kCfg));
}

TEST_F(Loader, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    pack();
    startManager();
    std::vector<int> ran;
    ResLoader::loadRes<engine::TextAsset>(kCfg, [&](std::shared_ptr<engine::TextAsset>) { ran.push_back(1); });
    ResLoader::loadRes<engine::TextAsset>(kCfg, [&](std::shared_ptr<engine::TextAsset>) -> void {
        // Recorded before the throw, so all three callbacks count towards the wait below.
        ran.push_back(2);
        throw std::runtime_error("boom");
    });
    ResLoader::loadRes<engine::TextAsset>(kCfg, [&](std::shared_ptr<engine::TextAsset>) { ran.push_back(3); });
    ASSERT_TRUE(until([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "boom"));
    EXPECT_TRUE(ResLoader::isCached(kCfg));
}

TEST_F(Loader, AFailedDependencyGivesNullForEveryDependentAssetAndIsRecordedOnce) {
    pack();
    startManager();
    // Faults are set by plain bundle name, while the errors and request counts below go by packed
    // file name.
    BundleFaults::missing.insert("assets_game_kev_base");
    int answered = 0, nulls = 0;
    for (const char* key : {"Assets/Game/kev/main/main_kez.bytes", "Assets/Game/kev/main/icon.txt"})
        ResLoader::loadRes<engine::TextAsset>(key, [&](std::shared_ptr<engine::TextAsset> t) {
            ++answered;
            nulls += t == nullptr;
        });
    ASSERT_TRUE(until([&] { return answered == 2; }));
    EXPECT_EQ(nulls, 2);
    // Two assets fail but there is one error, recorded under the dependency that broke and not
    // under the main bundle, which only depends on it.
    EXPECT_EQ(AssetBundleManager::m_DownloadingErrors.size(), 1u);
    EXPECT_EQ(AssetBundleManager::m_DownloadingErrors.count(fileOf("assets_game_kev_base")), 1u);
    EXPECT_EQ(BundleWebRequest::requestCount(fileOf("assets_game_kev_base")), 1);
}

TEST_F(Loader, RequestsBeforeTheManifestChooseTheDirectoryBundleOnceItArrives) {
    pack();
    // Does not wait, so the manifest is still on its way. A name chosen right now would be the one
    // for a single file, assets_game_cfg_allCfgDb_json; the folder name expected below shows that
    // the choice is put off.
    startManager(false);
    std::shared_ptr<engine::TextAsset> got;
    ResLoader::loadRes<engine::TextAsset>(kCfg, [&](std::shared_ptr<engine::TextAsset> t) { got = t; });
    ASSERT_TRUE(until([&] { return got != nullptr; }));
    EXPECT_EQ(ResLoader::OBJECT_CACHE[std::string(kCfg) + "|allCfgDb"].assetBundleName, "assets_game_cfg");
}

TEST_F(Loader, APerFileBundleIsUsedWhenTheManifestLacksTheDirectoryBundle) {
    // Drops the files added in SetUp. extra.json would otherwise still produce the folder bundle
    // assets_game_cfg, and the fallback would not be reached.
    packer = ContentPacker();
    packer.setPerFile(kCfg);
    packer.addFile(kCfg, R"({"tables":2})");
    pack();
    startManager();
    EXPECT_FALSE(AssetBundleManager::IsAssetsBundleNameExists("assets_game_cfg"));
    std::shared_ptr<engine::TextAsset> got;
    ResLoader::loadRes<engine::TextAsset>(kCfg, [&](std::shared_ptr<engine::TextAsset> t) { got = t; });
    ASSERT_TRUE(until([&] { return got != nullptr; }));
    EXPECT_EQ(got->text(), R"({"tables":2})");
    EXPECT_EQ(ResLoader::OBJECT_CACHE[std::string(kCfg) + "|allCfgDb"].assetBundleName,
              "assets_game_cfg_allCfgDb_json");
    // The packed name is all lower case, while the loader's name above keeps the capitals of
    // allCfgDb. The single request shows that the lookup matches them regardless of case.
    EXPECT_EQ(BundleWebRequest::requestCount(fileOf("assets_game_cfg_allcfgdb_json")), 1);
}

TEST_F(Loader, PreLoadAssetsCallsBackWithoutTheAssetAndPreDownloadOnlyLogs) {
    pack();
    startManager();
    bool preloaded = false;
    ResLoader::preLoadAssets<engine::TextAsset>(kCfg, [&] { preloaded = true; });
    ASSERT_TRUE(until([&] { return preloaded; }));
    EXPECT_TRUE(ResLoader::isCached(kCfg));
    bool called = false;
    ResLoader::preDownload("x", [&](engine::AssetPtr) { called = true; });
    // A few frames give a late callback the chance to show itself.
    frames(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "----preDownload"));
}

namespace {
std::string pngBytes() {
    // The length is needed because of the zero bytes. This is just the start of a PNG: the
    // signature and the header up to a width of 8 and a height of 4, without pixel data.
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x08\0\0\0\x04", 24);
    return b;
}
}  // namespace

TEST_F(Loader, AUiPackageLoadsFromItsDescriptorAndTextures) {
    packer.addFile("Assets/Game/kev/sign/sign_kez.bytes",
                   R"({"name":"sign","textures":["atlas0"],"assets":[{"name":"click","extension":".mp3","type":"sound"}]})");
    packer.addFile("Assets/Game/kev/sign/sign_atlas0.png", pngBytes());
    pack();
    startManager();
    int calls = 0;
    bool result = false;
    // The path is given without _kez.bytes. The descriptor and the textures are found by adding to
    // this prefix, so atlas0 becomes sign_atlas0.png.
    ResLoader::loadKezPackageAsync("Assets/Game/kev/sign/sign", [&](bool ok) {
        ++calls;
        result = ok;
    });
    ASSERT_TRUE(until([&] { return calls > 0; }));
    EXPECT_TRUE(result);
    ui::Package* pkg = ui::Packages::getByName("sign");
    ASSERT_NE(pkg, nullptr);
    EXPECT_EQ(pkg->assetNamePrefix(), "Assets/Game/kev/sign/sign");
    auto tex = std::dynamic_pointer_cast<engine::Texture2D>(pkg->asset("atlas0"));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width, 8);
    EXPECT_TRUE(ResLoader::isCached("Assets/Game/kev/sign/sign_atlas0.png"));
    // The sound in the descriptor was never packed, yet the package still reports success; an
    // unknown resource type is logged and does not fail the load.
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "loadKevResAsync: 未知资源类型"));
    frames(2);
    EXPECT_EQ(calls, 1);
}

// One package has no descriptor at all and the other has one that cannot be parsed. Both must
// answer, so that a caller is not left waiting, and neither may leave a package registered.
TEST_F(Loader, AMissingOrBrokenDescriptorReportsFalse) {
    packer.addFile("Assets/Game/kev/bad/bad_kez.bytes", "not a descriptor");
    pack();
    startManager();
    std::vector<bool> results;
    ResLoader::loadKezPackageAsync("Assets/Game/kev/none/none", [&](bool ok) { results.push_back(ok); });
    ResLoader::loadKezPackageAsync("Assets/Game/kev/bad/bad", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(until([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_TRUE(ui::Packages::all().empty());
}
