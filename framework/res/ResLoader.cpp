/*
 * Turns a resource key into an asset and a bundle name, loads the asset through the bundle manager
 * and answers callers from OBJECT_CACHE once a result is known. Requests for the same cache key
 * made during a load join one entry of loadingRequestCallbackList, so only the first one reaches
 * the bundle manager. onLoadPrefab closes the circle: it stores the result, removes the entry and
 * then calls the waiters. UI packages and scenes reuse the same key rules on top of this.
 */
#include "framework/res/ResLoader.h"

#include <exception>

#include "framework/core/Format.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/BundleNames.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {
// Initialising this constant registers the reset, so both static maps can be emptied between runs.
const bool kReset = engine::StaticReset::add("ResLoader", [] { ResLoader::reset(); });
}  // namespace

// Cuts at the last dot only: "Assets/Game/cfg/allCfgDb.json" gives "allCfgDb", a file "a.b.json"
// gives "a.b", and a file without a dot keeps its full name.
std::string ResLoader::getAssetNameByKey(const std::string& assetBundleKey) {
    std::string file = BundleNames::fileNameOf(assetBundleKey);
    auto dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string ResLoader::getObjectCacheKey(const std::string& assetBundleKey, const std::string& assetName) {
    // "{0}|{1}", joined directly: this runs on every request.
    return assetBundleKey + "|" + (assetName.empty() ? getAssetNameByKey(assetBundleKey) : assetName);
}

// The answer depends on the bundle names known at the time of the call, so loadAsset asks for it
// only after the manifest callback.
std::string ResLoader::getAssetBundleNameByKey(const std::string& assetBundleKey) {
    std::string dirBundle = BundleNames::directoryBundle(assetBundleKey);
    if (AssetBundleManager::IsAssetsBundleNameExists(dirBundle)) return dirBundle;
    return BundleNames::fileBundle(assetBundleKey);
}

bool ResLoader::isCached(const std::string& assetBundleKey, const std::string& assetName) {
    return OBJECT_CACHE.count(getObjectCacheKey(assetBundleKey, assetName)) != 0;
}

// Answers inside the call on a cache hit, joins a running load if there is one, and otherwise
// starts the load. The key built here must match getObjectCacheKey, because isCached and getCache
// look results up by that form.
void ResLoader::loadAsset(const std::string& key, const std::string& assetName, AssetType type, AnyLoaded onLoaded) {
    const std::string name = assetName.empty() ? getAssetNameByKey(key) : assetName;
    const std::string cacheKey = key + "|" + name;
    if (auto cached = OBJECT_CACHE.find(cacheKey); cached != OBJECT_CACHE.end()) {
        engine::AssetPtr obj = cached->second.obj;
        // The cache key carries no asset kind, so a hit may be of another kind than the one asked
        // for; that counts as a miss for this caller and leaves the cache entry alone.
        if (obj && type && obj->kind() != *type) obj = nullptr;
        onLoaded(obj);
        return;
    }
    // Waiters that asked for different kinds can share one load, so each gets its own kind check
    // wrapped round its callback.
    AnyLoaded typed = [type, onLoaded = std::move(onLoaded)](const engine::AssetPtr& obj) {
        onLoaded(obj && type && obj->kind() != *type ? nullptr : obj);
    };
    if (auto waiting = loadingRequestCallbackList.find(cacheKey); waiting != loadingRequestCallbackList.end()) {
        waiting->second.push_back(std::move(typed));
        return;
    }
    // The entry has to exist before the load is started: it makes later requests join, and
    // onLoadPrefab looks for it when the result arrives.
    loadingRequestCallbackList[cacheKey].push_back(std::move(typed));
    // The bundle's name depends on what the manifest lists: choose it once it is in place.
    AssetBundleManager::whenManifestReady([key, name, cacheKey, type](bool) {
        std::string bundleName = getAssetBundleNameByKey(key);
        AssetBundleManager::LoadAsyncAsset(bundleName, name, type, [cacheKey, bundleName](engine::AssetPtr obj) {
            onLoadPrefab(cacheKey, bundleName, std::move(obj));
        });
    });
}

void ResLoader::onLoadPrefab(const std::string& cacheKey, const std::string& assetBundleName, engine::AssetPtr obj) {
    // The miss is cached like an asset, so each missing name is logged once per run.
    if (!obj) engine::Log::error(Format::format("ResLoader: no asset {0} in bundle {1}", cacheKey, assetBundleName));
    // Stored before the callbacks run, so a callback that asks for the same key again gets a cache
    // hit instead of starting a second load.
    OBJECT_CACHE[cacheKey] = ResObject{assetBundleName, obj, 0};
    auto it = loadingRequestCallbackList.find(cacheKey);
    if (it == loadingRequestCallbackList.end()) {
        engine::Log::warning(
            Format::format("onLoadPrefab: No Loaded Callback Exists, Mark Destroyable Object ! {0}", cacheKey));
        return;
    }
    // The list is moved out and its entry erased first, because a callback may request further
    // assets and change the map while this loop runs.
    auto callbacks = std::move(it->second);
    loadingRequestCallbackList.erase(it);
    for (auto& cb : callbacks) {
        try {
            cb(obj);
        } catch (const std::exception& e) {
            engine::Log::error(Format::format("onLoadPrefab: callback of {0} failed: {1}", cacheKey, e.what()));
        } catch (...) {
            engine::Log::error(Format::format("onLoadPrefab: callback of {0} failed", cacheKey));
        }
    }
}

// The UI layer's name and extension joined together form the resource key, so package textures
// share the cache with every other request.
void ResLoader::loadKevResTask(const std::string& name, const std::string& extension, ui::AssetType type,
                               ui::AssetLoaded onLoaded) {
    if (type == ui::AssetType::Texture) {
        loadRes<engine::Texture2D>(name + extension, [onLoaded = std::move(onLoaded)](std::shared_ptr<engine::Texture2D> t) {
            if (onLoaded) onLoaded(std::move(t));
        });
        return;
    }
    engine::Log::error(std::string("loadKevResAsync: 未知资源类型") + ui::assetTypeName(type));
    if (onLoaded) onLoaded(nullptr);
}

// Works in two stages: the descriptor is loaded as a text asset and registered, then the package
// pulls in its own assets through loadKevResTask. A path "ui/main" reads the key
// "ui/main_kez.bytes".
void ResLoader::loadKezPackageAsync(const std::string& path, std::function<void(bool)> onLoaded) {
    loadRes<engine::TextAsset>(path + "_kez.bytes", [path, onLoaded = std::move(onLoaded)](
                                                        std::shared_ptr<engine::TextAsset> desc) {
        if (!desc) {
            if (onLoaded) onLoaded(false);
            return;
        }
        ui::Package* pkg = ui::Packages::addPackage(desc->bytes(), path, &ResLoader::loadKevResTask);
        if (!pkg) {
            if (onLoaded) onLoaded(false);
            return;
        }
        pkg->loadAllAssets([onLoaded] {
            if (onLoaded) onLoaded(true);
        });
    });
}

std::shared_ptr<AssetBundleLoadLevelOperation> ResLoader::loadSceneAsync(const std::string& assetBundleKey,
                                                                         std::function<void()> callback) {
    return loadSceneAsync(assetBundleKey, true, std::move(callback));
}

std::shared_ptr<AssetBundleLoadLevelOperation> ResLoader::loadSceneAsync(const std::string& assetBundleKey,
                                                                         bool bAllowSceneActivation,
                                                                         std::function<void()> callback) {
    // Bundle and scene name both come from the key here, at once, without the manifest wait that
    // loadAsset has.
    return AssetBundleManager::LoadAsyncLevel(getAssetBundleNameByKey(assetBundleKey),
                                              getAssetNameByKey(assetBundleKey), bAllowSceneActivation,
                                              std::move(callback));
}

std::shared_ptr<AssetBundleLoadLevelOperation> ResLoader::preLoadSceneAsync(const std::string& assetBundleKey,
                                                                            std::function<void()> callback) {
    return loadSceneAsync(assetBundleKey, false, std::move(callback));
}

void ResLoader::preDownload(const std::string&, AnyLoaded) { engine::Log::error("----preDownload"); }

// Waiting callbacks are dropped without being called. A load that still finishes later finds no
// entry and ends in the warning branch of onLoadPrefab.
void ResLoader::reset() {
    OBJECT_CACHE.clear();
    loadingRequestCallbackList.clear();
}
