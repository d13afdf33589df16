#pragma once
// Asset kinds that bundles hold beyond the engine's own asset classes, and the mapping from
// a C++ asset type to the kind a typed bundle lookup asks for.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Asset.h"

// An asset of a kind the engine has no class for (audio clip, sprite atlas, material,
// shader variant collection, scene): its kind, its bytes and its JSON data when it has one.
class RawAsset : public engine::Asset {
public:
    RawAsset(std::string name, engine::AssetKind kind, std::string bytes, nlohmann::json data = nullptr)
        : Asset(std::move(name)), bytes(std::move(bytes)), data(std::move(data)), kind_(kind) {}
    engine::AssetKind kind() const override { return kind_; }
    std::string bytes;
    nlohmann::json data;

private:
    engine::AssetKind kind_;
};

// The build's bundle manifest: every bundle file name ("<bundle>_<md5>") and the
// dependencies of each, by file name.
class AssetBundleManifest : public engine::Asset {
public:
    AssetBundleManifest(std::string name, std::map<std::string, std::vector<std::string>> deps)
        : Asset(std::move(name)), deps_(std::move(deps)) {}
    engine::AssetKind kind() const override { return engine::AssetKind::Manifest; }
    std::vector<std::string> GetAllAssetBundles() const;
    // Every bundle the named one needs, directly or through others, each once.
    std::vector<std::string> GetAllDependencies(const std::string& assetBundleName) const;
    std::vector<std::string> GetDirectDependencies(const std::string& assetBundleName) const;

private:
    std::map<std::string, std::vector<std::string>> deps_;
};

// The kind a typed lookup asks for; nullopt matches any kind.
using AssetType = std::optional<engine::AssetKind>;

template <class T>
struct AssetTypeOf;
template <>
struct AssetTypeOf<engine::Asset> {
    static constexpr AssetType value = std::nullopt;
};
template <>
struct AssetTypeOf<RawAsset> {
    static constexpr AssetType value = std::nullopt;
};
template <>
struct AssetTypeOf<engine::TextAsset> {
    static constexpr AssetType value = engine::AssetKind::Text;
};
template <>
struct AssetTypeOf<engine::PrefabAsset> {
    static constexpr AssetType value = engine::AssetKind::Prefab;
};
template <>
struct AssetTypeOf<engine::Texture2D> {
    static constexpr AssetType value = engine::AssetKind::Texture;
};
template <>
struct AssetTypeOf<engine::Sprite> {
    static constexpr AssetType value = engine::AssetKind::Sprite;
};
template <>
struct AssetTypeOf<AssetBundleManifest> {
    static constexpr AssetType value = engine::AssetKind::Manifest;
};

template <class T>
inline constexpr AssetType assetTypeOf = AssetTypeOf<T>::value;

// "TextAsset", "Texture2D", ... or "Object" for any kind.
std::string assetTypeName(AssetType type);
// The kind of a type name written in bundles; nullopt for an unknown name.
AssetType assetKindByName(const std::string& name);
