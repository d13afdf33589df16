#pragma once
// UI packages: descriptors ("<pkg>_kez.bytes", JSON; the format is in README.md beside
// this file) registered with an asset-load function, their items addressed by
// "ui://<pkg>/<item>", and the package registry of the current world.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Asset.h"

namespace ui {

class Node;
class Package;
class Texture;

enum class AssetType { Texture, Sound, Font, Misc };
const char* assetTypeName(AssetType t);

using AssetLoaded = std::function<void(engine::AssetPtr)>;
// Called for each asset of a package: (prefix + "_" + asset name, extension, type, done).
using AssetLoadFunc =
    std::function<void(const std::string& name, const std::string& extension, AssetType type, AssetLoaded done)>;

struct PackageItem {
    Package* owner = nullptr;
    std::string name;
    std::string type = "component";  // "component" or "image"
    std::string extends;             // component kind: "", "button", "progressbar", "slider", "combobox", "list"
    float width = 0, height = 0;
    float pivotX = 0, pivotY = 0;
    bool pivotAsAnchor = false;
    bool opaque = true;
    std::string textureName;  // image items: the package asset holding the picture
    nlohmann::json desc;  // the item's entry in the descriptor

    std::string url() const;
    // Image items: the picture (source size = the item's size); null for other items.
    std::shared_ptr<Texture> texture() const;
};

struct PackageAsset {
    std::string name;
    std::string extension = ".png";
    AssetType type = AssetType::Texture;
    engine::AssetPtr asset;
    bool in = false;
};

class Package {
public:
    const std::string& name() const { return name_; }
    const std::string& assetNamePrefix() const { return prefix_; }
    const PackageItem* getItem(std::string_view name) const;
    const std::vector<std::unique_ptr<PackageItem>>& items() const { return items_; }
    const std::vector<PackageAsset>& assets() const { return assets_; }
    engine::AssetPtr asset(std::string_view name) const;
    // Every asset has reported back.
    bool loaded() const { return loaded_; }
    // Asks the load function for every asset not yet in; onDone runs once all are in
    // (at once when they already are).
    void loadAllAssets(std::function<void()> onDone);

private:
    friend struct Packages;
    void assetIn(size_t index, engine::AssetPtr a);

    std::string name_;
    std::string prefix_;
    AssetLoadFunc loadFunc_;
    std::vector<std::unique_ptr<PackageItem>> items_;
    std::vector<PackageAsset> assets_;
    std::vector<std::function<void()>> waiting_;
    bool loading_ = false;
    bool loaded_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

struct Packages {
    // Registers a package from its descriptor bytes; a package of the same name that is
    // already registered is returned as it is. Null (and an error logged) when the bytes
    // are not a descriptor.
    static Package* addPackage(const std::string& bytes, const std::string& assetNamePrefix, AssetLoadFunc loadFunc);
    static Package* getByName(std::string_view name);
    // Registered and every asset in.
    static bool isLoaded(std::string_view name);
    static void removePackage(std::string_view name);
    static std::vector<Package*> all();

    // "ui://pkg/item" -> (pkg, item); false when the text is not such a URL.
    static bool parseURL(std::string_view url, std::string& pkg, std::string& item);
    static std::string url(std::string_view pkg, std::string_view item);
    // Null when the package or item is unknown.
    static const PackageItem* getItemByURL(std::string_view url);
    // Builds a node from an item (registered classes included); null when unknown.
    static Node* createObject(std::string_view pkg, std::string_view item);
    static Node* createObjectFromURL(std::string_view url);
};

}  // namespace ui
