#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "framework/res/AppConst.h"
#include "framework/res/AssetBundle.h"
#include "framework/res/ContentPacker.h"
#include "sdk/core/MavTools.h"
#include "support/World.h"

using colony::test::World;
namespace fs = std::filesystem;

namespace {
void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}
std::string slurp(const fs::path& p) { return engine::Files::readText(p.string()).value_or(""); }
}  // namespace

TEST_F(World, PackFolderWritesDigestNamedBundlesAndTheManifest) {
    const fs::path content = fs::path(persistentDir) / "content", out = content / "StreamingAssets";
    put(content / "Assets/Game/cfg/allCfgDb.json", R"({"a":1})");
    put(content / "Assets/Game/cfg/.hidden", "x");
    put(content / "Assets/Game/cfg/allCfgDb.json.meta", "x");
    put(content / "Assets/Game/kev/main/main_kez.bytes", std::string("\xff\x00\x01", 3));
    put(content / "Assets/Game/kev/base/base_kez.bytes", "base");
    put(content / "Assets/Game/raw/skip.txt", "left out");
    put(content / "bundles.json", R"({"perFile": ["Assets/Game/kev/base/base_kez.bytes"],
        "exclude": ["Assets/Game/raw"],
        "dependencies": {"assets_game_kev_main": ["assets_game_kev_base_base_kez_bytes"]}})");
    std::string error;
    auto packed = ContentPacker::packFolder(content.string(), out.string(), &error);
    ASSERT_TRUE(packed) << error;
    std::map<std::string, PackedBundle> byName;
    for (auto& b : *packed) byName[b.name] = b;
    ASSERT_EQ(byName.size(), 3u);
    for (auto& [name, b] : byName) {
        EXPECT_EQ(b.fileName, name + "_" + b.md5);
        EXPECT_EQ(MavTools::MD5(slurp(out / b.fileName)), b.md5) << name;
    }
    EXPECT_EQ(byName["assets_game_cfg"].assetCount, 1u);  // hidden and .meta files skipped

    auto main = AssetBundle::fromBytes(slurp(out / byName["assets_game_kev_main"].fileName));
    ASSERT_TRUE(main);
    auto bytes = std::dynamic_pointer_cast<engine::TextAsset>(main->LoadAsset("main_kez", engine::AssetKind::Text));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->bytes(), std::string("\xff\x00\x01", 3));  // bytes that are not UTF-8 survive
    EXPECT_TRUE(main->LoadAsset("Assets/Game/kev/main/main_kez.bytes", std::nullopt));  // by packed path too

    auto manifestBundle = AssetBundle::fromBytes(slurp(out / AppConst::PublishAssetDirName));
    ASSERT_TRUE(manifestBundle);
    auto manifest = std::dynamic_pointer_cast<AssetBundleManifest>(
        manifestBundle->LoadAsset("AssetBundleManifest", engine::AssetKind::Manifest));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllAssetBundles().size(), 3u);
    EXPECT_EQ(manifest->GetAllDependencies(byName["assets_game_kev_main"].fileName),
              std::vector<std::string>{byName["assets_game_kev_base_base_kez_bytes"].fileName});

    // A changed file gets a new digest; the old file of that bundle goes.
    const std::string oldCfg = byName["assets_game_cfg"].fileName;
    put(content / "Assets/Game/cfg/allCfgDb.json", R"({"a":2})");
    auto again = ContentPacker::packFolder(content.string(), out.string(), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_FALSE(fs::exists(out / oldCfg));
    EXPECT_TRUE(fs::exists(out / byName["assets_game_kev_main"].fileName));

    put(content / "bundles.json", R"({"dependencies": {"assets_game_cfg": ["nowhere"]}})");
    EXPECT_FALSE(ContentPacker::packFolder(content.string(), out.string(), &error));
    EXPECT_NE(error.find("unknown bundle nowhere"), std::string::npos);
    EXPECT_FALSE(ContentPacker::packFolder((content / "none").string(), out.string(), &error));
}

TEST_F(World, BundleBytesThatAreNotABundleAreRefused) {
    for (const char* bad : {"", "not json", R"({"assets":[]})", R"({"format":"colony-bundle","assets":{}})",
                            R"({"format":"colony-bundle","assets":[{"name":"a","type":"Unknown"}]})"})
        EXPECT_EQ(AssetBundle::fromBytes(bad), nullptr) << bad;
    EXPECT_TRUE(AssetBundle::fromBytes(R"({"format":"colony-bundle","assets":[]})"));
}

TEST_F(World, ContentPathDependsOnThePlatform) {
    engine::Application::setDataPath("/data");
    engine::Application::setStreamingAssetsPath("/data/StreamingAssets");
    struct Case {
        engine::RuntimePlatform platform;
        std::string path;
    } cases[] = {
        {engine::RuntimePlatform::IPhonePlayer, "/data/Raw/"},
        {engine::RuntimePlatform::Android, "jar:file:///data!/assets/"},
        {engine::RuntimePlatform::LinuxPlayer, "file:///data/StreamingAssets/"},
        {engine::RuntimePlatform::WindowsPlayer, "file:///data/StreamingAssets/"},
    };
    for (const auto& c : cases) {
        engine::Application::setPlatform(c.platform);
        EXPECT_EQ(AppConst::AppContentPath(), c.path);
    }
    EXPECT_EQ(AppConst::StreamingAssetsPath(), "/data/StreamingAssets/");
    EXPECT_EQ(AppConst::EditorBuildResourcePath(), (std::vector<std::string>{"/data/Game", "/data/Artist", "/data/Art"}));
    EXPECT_FALSE(AppConst::SimulateAssetBundleInEditor());
}
