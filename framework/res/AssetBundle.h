#pragma once
// A resource bundle of the content pack: one file holding an index of assets by lower-cased
// name and type. The file is JSON:
//   {"format": "colony-bundle", "version": 1, "name": "<bundle name>",
//    "assets": [{"name": "<lower-cased file name without extension>",
//                "path": "<asset path as packed>", "type": "<TextAsset|GameObject|...>",
//                <payload>}, ...]}
// Payloads by type: "text" (UTF-8) or "hex" (other bytes) for text assets and raw kinds;
// "json" for object templates, scenes, sprite atlases and the manifest; "width" and
// "height" for textures and sprites. The manifest bundle holds one asset
// "AssetBundleManifest" whose json is {"bundles": {"<file name>": ["<dependency file>", ...]}}.
// Assets are built from the index on first lookup and then kept.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/res/BundleAssets.h"

std::string toLowerAscii(std::string s);

class AssetBundle {
public:
    static constexpr const char* kFormat = "colony-bundle";
    static constexpr int kVersion = 1;
    static constexpr const char* kManifestAssetName = "AssetBundleManifest";

    // Null when the bytes are not a bundle of this format.
    static std::shared_ptr<AssetBundle> fromBytes(const std::string& bytes);

    const std::string& name() const { return name_; }
    // The asset of that name (any case; a name or the packed path) and type; null when the
    // bundle has none.
    engine::AssetPtr LoadAsset(const std::string& assetName, AssetType type);
    // Every asset of that name, whatever its type (a picture's texture and sprite).
    std::vector<engine::AssetPtr> LoadAssetWithSubAssets(const std::string& assetName);
    bool Contains(const std::string& assetName) const;
    // Takes an asset name out of the index (fault injection).
    void dropAsset(const std::string& assetName) { byName_.erase(toLowerAscii(assetName)); }
    std::vector<std::string> GetAllAssetNames() const;
    size_t assetCount() const { return entries_.size(); }

    // Builds the asset an index entry describes; null (and a log line) when it is malformed.
    static engine::AssetPtr buildAsset(const nlohmann::json& entry);

private:
    struct Entry;
    engine::AssetPtr built(Entry& e);

    struct Entry {
        std::string name;
        std::string path;
        engine::AssetKind kind;
        nlohmann::json json;
        engine::AssetPtr built;
        bool failed = false;
    };
    std::string name_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::vector<size_t>> byName_;  // lower-cased name or path
};

// Hex text of bytes and back (nullopt for text that is not hex).
std::string toHex(const std::string& bytes);
std::optional<std::string> fromHex(const std::string& hex);
