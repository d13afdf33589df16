/*
 * Exercises the content packer in two ways: whole folders written to disk and read back, and the
 * single steps for includes, text detection and bundle bytes called directly. The folder tests
 * build a tree below the world's persistent directory, pack it and open the results through
 * AssetBundle, so writer and reader are checked against each other. Expected digests and dumps are
 * worked out again here with MD5 and the JSON library. Two tests leave packing aside and check
 * which bytes AssetBundle accepts and which paths AppConst gives per platform.
 */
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
// Creates the parent folders first, since an ofstream does not make them. Binary mode keeps the
// bytes exactly as given, which the digests depend on, and the temporary stream closes at the end
// of the statement, so the file is complete before the packer reads it.
void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}
// A file that cannot be read becomes an empty string, so a missing bundle shows up as a digest
// mismatch or a null bundle in the calling test.
std::string slurp(const fs::path& p) { return engine::Files::readText(p.string()).value_or(""); }
}  // namespace

// Six files go in below Assets and three bundles come out: the cfg folder, the kev/main folder,
// and the base file, which perFile gives a bundle of its own. The raw folder is excluded and so
// adds none.
TEST_F(World, PackFolderWritesDigestNamedBundlesAndTheManifest) {
    const fs::path content = fs::path(persistentDir) / "content", out = content / "StreamingAssets";
    put(content / "Assets/Game/cfg/allCfgDb.json", R"({"a":1})");
    put(content / "Assets/Game/cfg/.hidden", "x");
    put(content / "Assets/Game/cfg/allCfgDb.json.meta", "x");
    // The length is passed because a string built from the bare literal would stop at the zero
    // byte.
    put(content / "Assets/Game/kev/main/main_kez.bytes", std::string("\xff\x00\x01", 3));
    put(content / "Assets/Game/kev/base/base_kez.bytes", "base");
    put(content / "Assets/Game/raw/skip.txt", "left out");
    // A bundle for a single file has the file name and extension in its name, so the dependency
    // has to use that longer form and not the folder's name.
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
        // Hashes the file as it lies on disk, which ties the name to the written bytes and not
        // just to what the packer reported.
        EXPECT_EQ(MavTools::MD5(slurp(out / b.fileName)), b.md5) << name;
    }
    EXPECT_EQ(byName["assets_game_cfg"].assetCount, 1u);  // hidden and .meta files skipped

    auto main = AssetBundle::fromBytes(slurp(out / byName["assets_game_kev_main"].fileName));
    ASSERT_TRUE(main);
    auto bytes = std::dynamic_pointer_cast<engine::TextAsset>(main->LoadAsset("main_kez", engine::AssetKind::Text));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->bytes(), std::string("\xff\x00\x01", 3));  // bytes that are not UTF-8 survive
    EXPECT_TRUE(main->LoadAsset("Assets/Game/kev/main/main_kez.bytes", std::nullopt));  // by packed path too

    // The manifest is itself a bundle, but its file name carries no digest, so it can be opened
    // before any digest is known.
    auto manifestBundle = AssetBundle::fromBytes(slurp(out / AppConst::PublishAssetDirName));
    ASSERT_TRUE(manifestBundle);
    auto manifest = std::dynamic_pointer_cast<AssetBundleManifest>(
        manifestBundle->LoadAsset("AssetBundleManifest", engine::AssetKind::Manifest));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllAssetBundles().size(), 3u);
    // bundles.json names dependencies by plain bundle name, while the manifest answers with file
    // names that include the digest.
    EXPECT_EQ(manifest->GetAllDependencies(byName["assets_game_kev_main"].fileName),
              std::vector<std::string>{byName["assets_game_kev_base_base_kez_bytes"].fileName});

    // A changed file gets a new digest; the old file of that bundle goes.
    const std::string oldCfg = byName["assets_game_cfg"].fileName;
    // Only the cfg content changes. The main bundle keeps its bytes and therefore its digest, so
    // its file must survive the second run.
    put(content / "Assets/Game/cfg/allCfgDb.json", R"({"a":2})");
    auto again = ContentPacker::packFolder(content.string(), out.string(), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_FALSE(fs::exists(out / oldCfg));
    EXPECT_TRUE(fs::exists(out / byName["assets_game_kev_main"].fileName));

    // This replaces the whole settings file, so the perFile and exclude rules are gone as well. A
    // dependency on a bundle that no file produces must stop the run with an error that names it.
    put(content / "bundles.json", R"({"dependencies": {"assets_game_cfg": ["nowhere"]}})");
    EXPECT_FALSE(ContentPacker::packFolder(content.string(), out.string(), &error));
    EXPECT_NE(error.find("unknown bundle nowhere"), std::string::npos);
    // A content folder that does not exist is a failure too, not a pack with nothing in it.
    EXPECT_FALSE(ContentPacker::packFolder((content / "none").string(), out.string(), &error));
}

// The refused texts go wrong in turn by having no bytes, not being JSON, lacking the format field,
// giving assets as an object, and holding an entry of unknown type. The accepted one has an empty
// list, which shows that a bundle without assets is still a bundle.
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
    // The loop leaves the platform at WindowsPlayer, so the remaining checks run under that
    // setting.
    EXPECT_EQ(AppConst::StreamingAssetsPath(), "/data/StreamingAssets/");
    EXPECT_EQ(AppConst::EditorBuildResourcePath(), (std::vector<std::string>{"/data/Game", "/data/Artist", "/data/Art"}));
    EXPECT_FALSE(AppConst::SimulateAssetBundleInEditor());
}

namespace {
// Template texts by asset path, for includes.
ContentPacker::IncludeReader readerOf(std::map<std::string, std::string> files) {
    // The map moves into the closure, so the reader owns its texts and can outlive the caller's
    // map. A path that is not in it gives nullopt, which the resolver reports as a missing
    // include.
    return [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}
}  // namespace

// Two levels are resolved: Ring1 includes ring.prefab, which in turn includes num.prefab. The
// including node's name, position and active flag win over the included file's, components of the
// same type are merged, and extra components and children are added behind the included ones.
TEST(ContentPackerInclude, IncludeTakesTheNodesPlacementAndFieldsAndRewritesItsReferences) {
    auto read = readerOf({
        {"Assets/num.prefab", R"({"name": "number", "components": [{"type": "CustomNumberScript", "xGap": 0.02}],
            "children": [{"name": "showNumber"}]})"},
        {"Assets/ring.prefab", R"({"name": "ring", "components": [{"type": "Holder", "show": {"ref": "num/showNumber"},
            "self": {"ref": "."}}], "children": [{"include": "Assets/num.prefab", "name": "num"}]})"},
    });
    auto tmpl = nlohmann::json::parse(R"({"name": "map", "children": [{"name": "Room", "children": [
        {"include": "Assets/ring.prefab", "name": "Ring1", "position": [1, 0, 2], "active": false,
         "components": [{"type": "Holder", "extra": {"ref": "Room"}}, {"type": "Other"}],
         "children": [{"name": "added"}]}]}]})");
    std::string error;
    bool changed = false;
    ASSERT_TRUE(ContentPacker::resolveIncludes(tmpl, read, &error, &changed)) << error;
    EXPECT_TRUE(changed);
    // Taken after the call, because the tree is rewritten in place and an earlier reference could
    // be left dangling.
    const auto& ring = tmpl["children"][0]["children"][0];
    EXPECT_EQ(ring["name"], "Ring1");
    EXPECT_EQ(ring["position"], nlohmann::json::parse("[1, 0, 2]"));
    EXPECT_EQ(ring["active"], false);
    // Two and not three: the node's Holder was merged into the included Holder, while Other had no
    // partner and was appended.
    ASSERT_EQ(ring["components"].size(), 2u);
    const auto& holder = ring["components"][0];
    // Paths start below the root, so map is not part of them. Inside ring.prefab the reference was
    // num/showNumber, and the node's place, Room/Ring1, is put in front.
    EXPECT_EQ(holder["show"]["ref"], "Room/Ring1/num/showNumber");  // nested include, rewritten twice
    // A dot stands for the included file's own root, so it turns into the node's path with nothing
    // after it.
    EXPECT_EQ(holder["self"]["ref"], "Room/Ring1");
    EXPECT_EQ(holder["extra"]["ref"], "Room");  // the overrides refer from the file's root
    EXPECT_EQ(ring["components"][1]["type"], "Other");
    ASSERT_EQ(ring["children"].size(), 2u);
    EXPECT_EQ(ring["children"][0]["name"], "num");
    EXPECT_EQ(ring["children"][0]["components"][0]["type"], "CustomNumberScript");
    EXPECT_FALSE(ring["children"][0].contains("include"));
    EXPECT_EQ(ring["children"][1]["name"], "added");
}

// The cyclic message lists the chain from the first include up to the path that comes round again.
// The outer template has no path of its own here and so does not appear in it.
TEST(ContentPackerInclude, MissingAndCyclicIncludesFailNamingThePath) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        const char* expected;
    } cases[] = {
        {"missing", {}, "missing include Assets/a.prefab"},
        {"cyclic",
         {{"Assets/a.prefab", R"({"name": "a", "children": [{"include": "Assets/b.prefab"}]})"},
          {"Assets/b.prefab", R"({"name": "b", "children": [{"include": "Assets/a.prefab"}]})"}},
         "cyclic include Assets/a.prefab -> Assets/b.prefab -> Assets/a.prefab"},
        {"not a template", {{"Assets/a.prefab", "[1]"}}, "include Assets/a.prefab is not a template"},
    };
    for (const auto& c : cases) {
        // Parsed afresh for each case, since resolveIncludes works on its argument in place.
        auto tmpl = nlohmann::json::parse(R"({"name": "root", "children": [{"include": "Assets/a.prefab"}]})");
        std::string error;
        EXPECT_FALSE(ContentPacker::resolveIncludes(tmpl, readerOf(c.files), &error)) << c.what;
        EXPECT_EQ(error, c.expected) << c.what;
    }
}

TEST_F(World, PackFolderFailsOnAMissingIncludeNamingTheFile) {
    const fs::path content = fs::path(persistentDir) / "content";
    put(content / "Assets/Game/res/map.prefab", R"({"name": "m", "children": [{"include": "Assets/Game/res/gone.prefab"}]})");
    std::string error;
    EXPECT_FALSE(ContentPacker::packFolder(content.string(), (content / "out").string(), &error));
    // The resolver's message names only the absent file; packFolder puts the template that asked
    // for it in front. Both paths are relative to the content folder.
    EXPECT_EQ(error, "Assets/Game/res/map.prefab: missing include Assets/Game/res/gone.prefab");
}

// A file is packed as text exactly when the JSON serializer takes its bytes as a string;
// other bytes go in as hex. Every one- and two-byte string, the edges of the longer
// sequences, and each of them after ASCII runs of every length up to two words.
TEST(ContentPackerText, TextExactlyWhenTheSerializerTakesTheBytes) {
    // Building a json string accepts any bytes; it is dump() that checks for valid UTF-8 and
    // throws by default. The dump is therefore needed although its text is dropped.
    auto serializerTakes = [](const std::string& s) {
        try {
            (void)nlohmann::json(s).dump();
            return true;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    };
    std::vector<std::string> cases;
    for (int a = 0; a < 256; ++a) {
        cases.push_back(std::string(1, static_cast<char>(a)));
        // The braces build a string from a list of characters, so zero bytes count as content.
        // Together with the single bytes this makes 256 + 65,536 cases.
        for (int b = 0; b < 256; ++b) cases.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    // Values on both sides of the borders in UTF-8's byte ranges, for second bytes too: 0xed 0x9f
    // can begin a character, while 0xed 0xa0 would begin a surrogate. All triples of the 24 values
    // make 13,824 cases.
    const int edges[] = {0x00, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xc1, 0xc2, 0xdf,
                         0xe0, 0xe1, 0xec, 0xed, 0xee, 0xef, 0xf0, 0xf1, 0xf3, 0xf4, 0xf5, 0xff};
    for (int a : edges)
        for (int b : edges)
            for (int c : edges) {
                cases.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
                if (a < 0xf0) continue;  // only these lead four bytes
                for (int d : {0x41, 0x80, 0xbf, 0xc0})
                    cases.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)});
            }
    // The first three sequences are valid, the third being the highest code point. The last two
    // are the value just past it and a surrogate, so both must be packed as hex.
    for (const char* s : {"\xe2\x82\xac", "\xf0\x9f\x90\x9c", "\xf4\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xed\xa0\x80"})
        for (size_t run = 0; run <= 16; ++run) {
            cases.push_back(std::string(run, 'a') + s);
            cases.push_back(std::string(run, 'a') + s + std::string(run, 'b'));
            cases.push_back(std::string(run, 'a') + std::string(s).substr(1));  // cut from its lead byte
        }
    size_t mismatches = 0;
    for (const std::string& s : cases) {
        const auto entries = ContentPacker::entriesForFile("Assets/Game/a.txt", s);
        ASSERT_EQ(entries.size(), 1u);
        const bool asText = entries[0].contains("text");
        EXPECT_NE(asText, entries[0].contains("hex"));
        // The counter is raised only after a mismatch, since && stops early. At most ten are
        // printed, while the check after the loop still sees the full number.
        if (asText != serializerTakes(s) && ++mismatches <= 10)
            ADD_FAILURE() << "bytes " << toHex(s) << (asText ? " packed as text" : " packed as hex");
    }
    EXPECT_EQ(mismatches, 0u);
}

// A bundle's text is the dump of the object of its format, version, name and entries;
// a template with includes goes in as the JSON its expanded text would give.
TEST_F(World, BundleTextIsTheBundleObjectsDumpAndExpandedTemplatesAsTheirText) {
    const std::vector<nlohmann::json> entries = {
        {{"name", "a"}, {"text", "tab\t\"quoted\" \xe2\x82\xac"}},
        {{"name", "b"}, {"json", {{"x", 1.5}, {"y", -2}, {"z", {1, 2, 3}}}}},
    };
    // The empty list and the name with quotes and a newline cover the spots where joined text
    // could differ from a dump: separators between entries and escapes in the name.
    for (const auto& list : {std::vector<nlohmann::json>(), entries})
        for (const std::string name : {"assets_game_cfg", "odd \"name\"\n"}) {
            const nlohmann::json root = {{"format", AssetBundle::kFormat},
                                         {"version", AssetBundle::kVersion},
                                         {"name", name},
                                         {"assets", list}};
            // A json object keeps its keys sorted, so the dump runs assets, format, name, version
            // whatever the order written above. bundleBytes has to produce that same order.
            EXPECT_EQ(ContentPacker::bundleBytes(name, list), root.dump());
        }

    const fs::path content = fs::path(persistentDir) / "content", out = content / "out";
    // The numbers check that doubles survive parsing and dumping. Shortening 0.30000000000000004
    // to 0.3 would change the bundle's bytes and with them its digest.
    const std::string part = R"({"name": "part", "position": [0.1, 0.2, 1e-7], "children": [{"name": "tip", "ref": "."}],
        "components": [{"type": "A", "speed": 0.30000000000000004}]})";
    const std::string map = R"({"name": "map", "children": [{"include": "Assets/Game/res/part.prefab", "name": "left",
        "scale": [2, 2, 2], "components": [{"type": "A", "speed": 3}, {"type": "B", "n": -1}]}, {"name": "plain"}]})";
    put(content / "Assets/Game/res/part.prefab", part);
    put(content / "Assets/Game/res/map.prefab", map);
    std::string error;
    auto packed = ContentPacker::packFolder(content.string(), out.string(), &error);
    ASSERT_TRUE(packed) << error;
    ASSERT_EQ(packed->size(), 1u);
    auto tmpl = nlohmann::json::parse(map);
    ASSERT_TRUE(ContentPacker::resolveIncludes(tmpl, [&](const std::string& path) -> std::optional<std::string> {
        if (path == "Assets/Game/res/part.prefab") return part;
        return std::nullopt;
    }, &error)) << error;
    // The comparison is byte for byte, so the order counts: map.prefab's entries come before
    // part.prefab's. The part stays an asset of its own although its content is also expanded into
    // the map.
    std::vector<nlohmann::json> expected = ContentPacker::entriesForFile("Assets/Game/res/map.prefab", tmpl.dump(1));
    for (auto& e : ContentPacker::entriesForFile("Assets/Game/res/part.prefab", part)) expected.push_back(e);
    EXPECT_EQ(slurp(out / packed->front().fileName), ContentPacker::bundleBytes(packed->front().name, expected));
}
