/*
 * Keeps the UI packages of the current host: parses their descriptors, loads their assets and
 * finds items by URL. addPackage fills a Package from JSON and stores it; loadAllAssets then
 * requests each asset, and assetIn collects the answers and runs the waiting callbacks once all
 * are in. Lookups by name or URL see only the packages in the active list. Objects are built by
 * handing the found item to ObjectFactory.
 */
#include "platform/ui/Package.h"

#include <map>

#include "platform/engine/Host.h"
#include "platform/engine/Log.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Texture.h"

namespace ui {
namespace {
struct PackageStore : engine::Service {
    std::vector<std::unique_ptr<Package>> packages;
    // Removed packages stay in memory: nodes built from them keep their item pointers.
    std::vector<std::unique_ptr<Package>> retired;
};
PackageStore& store() { return engine::Host::current()->service<PackageStore>(); }

// Unknown names become Misc rather than an error.
AssetType assetTypeFrom(const std::string& s) {
    if (s == "sound") return AssetType::Sound;
    if (s == "font") return AssetType::Font;
    if (s == "texture") return AssetType::Texture;
    return AssetType::Misc;
}
}  // namespace

const char* assetTypeName(AssetType t) {
    switch (t) {
        case AssetType::Texture: return "Texture";
        case AssetType::Sound: return "Sound";
        case AssetType::Font: return "Font";
        case AssetType::Misc: return "Misc";
    }
    return "?";
}

std::string PackageItem::url() const { return Packages::url(owner ? owner->name() : "", name); }

// Each call makes a new Texture, with the size cut to whole numbers. The asset is looked up at the
// call, so until it has arrived the lookup finds null.
std::shared_ptr<Texture> PackageItem::texture() const {
    if (type != "image") return nullptr;
    auto t = std::make_shared<Texture>(name, static_cast<int>(width), static_cast<int>(height));
    if (owner && !textureName.empty()) t->setNative(engine::assetAs<engine::Texture2D>(owner->asset(textureName)));
    return t;
}

const PackageItem* Package::getItem(std::string_view name) const {
    for (auto& i : items_)
        if (i->name == name) return i.get();
    return nullptr;
}

// Null means either an unknown name or an asset that has not arrived or failed to load.
engine::AssetPtr Package::asset(std::string_view name) const {
    for (auto& a : assets_)
        if (a.name == name) return a.asset;
    return nullptr;
}

// Callers that come during a load only join the waiting list, so assets are requested once. After
// loading, onDone runs before this returns.
void Package::loadAllAssets(std::function<void()> onDone) {
    if (loaded_) {
        if (onDone) onDone();
        return;
    }
    if (onDone) waiting_.push_back(std::move(onDone));
    if (loading_) return;
    loading_ = true;
    // A callback may come after the package is gone, so it checks this before touching the package
    // through its captured pointer.
    std::weak_ptr<bool> alive = alive_;
    for (size_t i = 0; i < assets_.size(); ++i) {
        if (assets_[i].in) continue;
        if (!loadFunc_) {
            assetIn(i, nullptr);
            continue;
        }
        auto& a = assets_[i];
        loadFunc_(prefix_ + "_" + a.name, a.extension, a.type, [this, alive, i](engine::AssetPtr p) {
            if (alive.lock()) assetIn(i, std::move(p));
        });
    }
    // An index past the end stores nothing and only runs the completion check. Without it, a
    // package with no assets would never finish.
    if (!loaded_) assetIn(assets_.size(), nullptr);
}

// A second answer for the same asset is ignored. A null asset is logged but counts as arrived, so
// one missing file does not block the others.
void Package::assetIn(size_t index, engine::AssetPtr a) {
    if (index < assets_.size() && !assets_[index].in) {
        assets_[index].in = true;
        if (!a) engine::Log::warning("ui: package " + name_ + " has no asset " + assets_[index].name);
        assets_[index].asset = std::move(a);
    }
    if (loaded_) return;
    for (auto& x : assets_)
        if (!x.in) return;
    // The state is final and the list moved out before the callbacks run, so one that calls
    // loadAllAssets again is answered at once.
    loaded_ = true;
    loading_ = false;
    auto calls = std::move(waiting_);
    waiting_.clear();
    for (auto& c : calls) c();
}

// If the name is already present, that package is returned unchanged and the new bytes, prefix and
// load function are ignored. A bad descriptor gives null.
Package* Packages::addPackage(const std::string& bytes, const std::string& assetNamePrefix, AssetLoadFunc loadFunc) {
    auto j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        engine::Log::error("ui: not a package descriptor: " + assetNamePrefix);
        return nullptr;
    }
    std::string name = j["name"].get<std::string>();
    if (Package* p = getByName(name)) return p;
    auto pkg = std::make_unique<Package>();
    pkg->name_ = name;
    pkg->prefix_ = assetNamePrefix;
    pkg->loadFunc_ = std::move(loadFunc);
    try {
        for (auto& t : j.value("textures", nlohmann::json::array())) {
            PackageAsset a;
            a.name = t.get<std::string>();
            pkg->assets_.push_back(a);
        }
        for (auto& t : j.value("assets", nlohmann::json::array())) {
            PackageAsset a;
            a.name = t.at("name").get<std::string>();
            a.extension = t.value("extension", std::string(".png"));
            a.type = assetTypeFrom(t.value("type", std::string("texture")));
            pkg->assets_.push_back(a);
        }
        for (auto& e : j.value("items", nlohmann::json::array())) {
            auto item = std::make_unique<PackageItem>();
            // Stays valid when pkg moves into the store, since moving a unique_ptr does not move
            // the Package itself.
            item->owner = pkg.get();
            item->name = e.at("name").get<std::string>();
            item->type = e.value("type", std::string("component"));
            item->extends = e.value("extends", std::string());
            item->width = e.value("width", 0.0f);
            item->height = e.value("height", 0.0f);
            if (auto pv = e.find("pivot"); pv != e.end() && pv->is_array() && pv->size() == 2) {
                item->pivotX = (*pv)[0].get<float>();
                item->pivotY = (*pv)[1].get<float>();
            }
            item->pivotAsAnchor = e.value("pivotAsAnchor", false);
            item->opaque = e.value("opaque", true);
            item->textureName = e.value("texture", std::string());
            item->desc = e;
            pkg->items_.push_back(std::move(item));
        }
    } catch (const nlohmann::json::exception& ex) {
        engine::Log::error("ui: bad package descriptor " + name + ": " + ex.what());
        return nullptr;
    }
    // Stored only once fully parsed, so a json error above leaves no partial package behind.
    store().packages.push_back(std::move(pkg));
    return store().packages.back().get();
}

Package* Packages::getByName(std::string_view name) {
    for (auto& p : store().packages)
        if (p->name() == name) return p.get();
    return nullptr;
}

bool Packages::isLoaded(std::string_view name) {
    Package* p = getByName(name);
    return p && p->loaded();
}

// Once retired, the package is no longer found by name, so addPackage can add a new one under it.
// The loop must end after erase, which invalidates the iterator.
void Packages::removePackage(std::string_view name) {
    auto& ps = store().packages;
    for (auto it = ps.begin(); it != ps.end(); ++it) {
        if ((*it)->name() != name) continue;
        store().retired.push_back(std::move(*it));
        ps.erase(it);
        return;
    }
}

std::vector<Package*> Packages::all() {
    std::vector<Package*> out;
    for (auto& p : store().packages) out.push_back(p.get());
    return out;
}

bool Packages::parseURL(std::string_view url, std::string& pkg, std::string& item) {
    constexpr std::string_view scheme = "ui://";
    if (url.substr(0, scheme.size()) != scheme) return false;
    auto rest = url.substr(scheme.size());
    auto slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 >= rest.size()) return false;
    pkg = std::string(rest.substr(0, slash));
    item = std::string(rest.substr(slash + 1));
    return true;
}

// Joins without checking; parseURL gets both parts back if neither is empty and pkg has no slash.
std::string Packages::url(std::string_view pkg, std::string_view item) {
    return "ui://" + std::string(pkg) + "/" + std::string(item);
}

const PackageItem* Packages::getItemByURL(std::string_view url) {
    std::string pkg, item;
    if (!parseURL(url, pkg, item)) return nullptr;
    Package* p = getByName(pkg);
    return p ? p->getItem(item) : nullptr;
}

Node* Packages::createObject(std::string_view pkg, std::string_view item) { return createObjectFromURL(url(pkg, item)); }

Node* Packages::createObjectFromURL(std::string_view u) {
    const PackageItem* it = getItemByURL(u);
    return it ? ObjectFactory::newObject(*it) : nullptr;
}

}  // namespace ui
