/*
 * Answers questions about the bundle dependency map and converts between asset kinds and the type
 * names written in bundles. The transitive query is built on the direct one, and the direct one
 * gives an empty list for a bundle that is not in the map, so neither fails on an unknown name.
 */
#include "framework/res/BundleAssets.h"

#include <algorithm>
#include <set>

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    out.reserve(deps_.size());
    for (const auto& [name, _] : deps_) out.push_back(name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(const std::string& assetBundleName) const {
    auto it = deps_.find(assetBundleName);
    return it == deps_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& assetBundleName) const {
    std::vector<std::string> out;
    // Seeding the set with the start bundle keeps it out of its own result when dependencies form
    // a cycle.
    std::set<std::string> seen{assetBundleName};
    std::vector<std::string> stack = GetDirectDependencies(assetBundleName);
    // The reversed push makes the stack pop in listed order, depth first: A needing B and C, with
    // B needing D, gives B, D, C.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        std::string next = std::move(stack.back());
        stack.pop_back();
        if (!seen.insert(next).second) continue;
        out.push_back(next);
        auto more = GetDirectDependencies(next);
        for (auto it = more.rbegin(); it != more.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

std::string assetTypeName(AssetType type) { return type ? engine::assetKindName(*type) : "Object"; }

// A kind left out of this list cannot be found by name. The nullopt for an unknown name equals the
// "any kind" value, so a caller must check for it before using the result in a lookup.
AssetType assetKindByName(const std::string& name) {
    using engine::AssetKind;
    for (AssetKind k : {AssetKind::Text, AssetKind::Prefab, AssetKind::Texture, AssetKind::Sprite,
                        AssetKind::SpriteAtlas, AssetKind::AudioClip, AssetKind::Material, AssetKind::ShaderVariants,
                        AssetKind::Scene, AssetKind::Manifest, AssetKind::Other})
        if (name == engine::assetKindName(k)) return k;
    return std::nullopt;
}
