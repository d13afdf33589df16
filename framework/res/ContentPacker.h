#pragma once
// Packs a content folder's asset files into bundle files (see AssetBundle.h) and writes the
// manifest bundle "StreamingAssets". Every directory under the content root's "Assets"
// becomes one bundle named by the loader's rule (the directory, lower-cased, "\", "/",
// " " and "." turned into "_"); each bundle file is written as "<bundle>_<md5 of its
// bytes>", and the manifest lists every file with its dependencies.
//
// An optional "bundles.json" at the content root refines the packing:
//   {"perFile": ["Assets/Game/cfg/allCfgDb.json", ...],   files packed in a bundle of their
//                                                          own ("<dir bundle>_<file>_<ext>")
//    "dependencies": {"assets_game_kev_main": ["assets_game_kev_base"], ...},
//    "exclude": ["Assets/Game/raw", ...]}                  path prefixes left out
//
// Template includes: a node {"include": "<asset path>", ...} of a .prefab is replaced at
// pack time by that template, with the node's name, position, rotation, scale, active,
// layer and tag, its "components" (fields merged into the first component of the same
// type, other types appended) and its "children" (appended). References inside the
// included template are rewritten to the node's place; the node's own overrides refer
// from the including file's root. A missing or cyclic include fails the pack, naming
// the path.
//
// Asset types by extension: .prefab object template (JSON), .scene scene (JSON),
// .spriteatlas sprite atlas (JSON), .png/.jpg a texture and a sprite of that name,
// .mp3/.ogg/.wav audio clip, .mat material, .shadervariants shader variant collection,
// anything else a text asset. Names starting with "." and ".meta" files are skipped.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct PackedBundle {
    std::string name;      // bundle name without suffix
    std::string fileName;  // "<name>_<md5>"
    std::string md5;
    size_t assetCount = 0;
    std::vector<std::string> dependencies;  // bundle names
};

class ContentPacker {
public:
    // Index entries for one file; empty when the file is skipped. A picture gives two
    // entries (texture and sprite). `parsed`, when given, is what nlohmann::json::parse(bytes,
    // nullptr, false) gives for the file (a discarded value for text that is no JSON); a
    // template, scene or atlas takes it (moved) in place of parsing the bytes again.
    static std::vector<nlohmann::json> entriesForFile(const std::string& assetPath, const std::string& bytes,
                                                      nlohmann::json* parsed = nullptr);

    // Adds one file under its asset path ("Assets/Game/cfg/allCfgDb.json"); `parsed` as
    // for entriesForFile.
    void addFile(const std::string& assetPath, const std::string& bytes, nlohmann::json* parsed = nullptr);
    // Adds an index entry to a named bundle as it stands (fixtures of unusual bundles).
    void addEntry(const std::string& bundleName, nlohmann::json entry);
    void addDependency(const std::string& bundleName, const std::string& dependencyBundleName);
    void setPerFile(const std::string& assetPath) { perFile_.insert(assetPath); }

    // Writes every bundle and the manifest into outDir, removing stale files of the same
    // bundles (other MD5 suffixes). Nullopt (with *error) on a write failure.
    std::optional<std::vector<PackedBundle>> write(const std::string& outDir, std::string* error = nullptr) const;

    // Bundle text as written (deterministic: entries in addition order).
    static std::string bundleBytes(const std::string& bundleName, const std::vector<nlohmann::json>& entries);

    // Reads a template's text by asset path; nullopt when there is none.
    using IncludeReader = std::function<std::optional<std::string>(const std::string& assetPath)>;
    // Replaces every include node of a template (see above). False with *error on a
    // missing, unreadable or cyclic include; *changed tells whether anything was included.
    static bool resolveIncludes(nlohmann::json& tmpl, const IncludeReader& read, std::string* error,
                                bool* changed = nullptr);

    // Packs <contentDir>/Assets into outDir, reading <contentDir>/bundles.json when present.
    static std::optional<std::vector<PackedBundle>> packFolder(const std::string& contentDir,
                                                               const std::string& outDir,
                                                               std::string* error = nullptr);

private:
    std::map<std::string, std::vector<nlohmann::json>> bundles_;
    std::map<std::string, std::set<std::string>> deps_;
    std::set<std::string> perFile_;
};
