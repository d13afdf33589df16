#pragma once
// The one place through which the game loads assets by resource key (the project path,
// "Assets/Game/cfg/allCfgDb.json"), optionally with an explicit asset name. The key gives
// the asset's bundle; the bundle manager loads it; the result is cached for the rest of the
// run (a failure too, as null) and handed to every waiting callback in request order.
//   cache key:   "<key>|<asset name>" (the asset name defaults to the key's file name
//                without extension)
//   bundle name: the key's directory, lower-cased, "\", "/", " " and "." turned into "_";
//                the per-file bundle ("<that>_<file name with . as _>") when the manifest
//                lists no bundle of that name
// A cached key answers inside the call; otherwise the answer comes in a later frame. Each
// waiting callback is guarded on its own: one that throws is logged and the rest still run.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/res/BundleAssets.h"
#include "platform/engine/Asset.h"
#include "platform/ui/Package.h"

class AssetBundleLoadLevelOperation;

struct ResObject {
    std::string assetBundleName;
    engine::AssetPtr obj;
    int32_t referencedCount = 0;
};

struct ResLoader {
    template <class T>
    using OnLoaded = std::function<void(std::shared_ptr<T>)>;
    using AnyLoaded = std::function<void(engine::AssetPtr)>;

    static inline std::unordered_map<std::string, ResObject> OBJECT_CACHE;
    static inline std::unordered_map<std::string, std::vector<AnyLoaded>> loadingRequestCallbackList;

    template <class T>
    static void loadRes(const std::string& assetBundleKey, OnLoaded<T> onLoaded) {
        loadRes<T>(assetBundleKey, std::string(), std::move(onLoaded));
    }
    // Delivers the asset as a T (null when it is missing or of another type).
    template <class T>
    static void loadRes(const std::string& assetBundleKey, const std::string& assetName, OnLoaded<T> onLoaded) {
        loadAsset(assetBundleKey, assetName, assetTypeOf<T>, [onLoaded = std::move(onLoaded)](const engine::AssetPtr& a) {
            if (onLoaded) onLoaded(std::dynamic_pointer_cast<T>(a));
        });
    }
    // The same with the kind given at run time (kinds without an asset class); nullopt
    // loads the first asset of that name whatever its kind.
    static void loadAsset(const std::string& assetBundleKey, const std::string& assetName, AssetType type,
                          AnyLoaded onLoaded);

    template <class T>
    static std::shared_ptr<T> getCache(const std::string& assetBundleKey, const std::string& assetName = {}) {
        auto it = OBJECT_CACHE.find(getObjectCacheKey(assetBundleKey, assetName));
        return it == OBJECT_CACHE.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second.obj);
    }
    // True when the cache holds the cache key (a cached failure counts too).
    static bool isCached(const std::string& assetBundleKey, const std::string& assetName = {});
    template <class T>
    static bool isCached(const std::string& assetBundleKey, const std::string& assetName = {}) {
        return isCached(assetBundleKey, assetName);
    }

    // Loads the asset and then calls onResLoaded without it.
    template <class T>
    static void preLoadAssets(const std::string& url, std::function<void()> onResLoaded) {
        loadRes<T>(url, [onResLoaded = std::move(onResLoaded)](std::shared_ptr<T>) {
            if (onResLoaded) onResLoaded();
        });
    }

    // Loads the UI package descriptor "<path>_kez.bytes", registers the package with the UI
    // layer (`path` as its asset-name prefix, assets through loadKevResTask) and loads its
    // assets; onLoaded(true) once they are in, onLoaded(false) when the descriptor is
    // missing or is not a descriptor.
    static void loadKezPackageAsync(const std::string& path, std::function<void(bool)> onLoaded);
    // Loads one asset the UI layer asks for while loading a package: textures through
    // loadRes; any other type is logged and answered with null.
    static void loadKevResTask(const std::string& name, const std::string& extension, ui::AssetType type,
                               ui::AssetLoaded onLoaded);

    // Loads the scene named by the key's file name from its bundle; callback when done.
    static std::shared_ptr<AssetBundleLoadLevelOperation> loadSceneAsync(const std::string& assetBundleKey,
                                                                         std::function<void()> callback);
    static std::shared_ptr<AssetBundleLoadLevelOperation> loadSceneAsync(const std::string& assetBundleKey,
                                                                         bool bAllowSceneActivation,
                                                                         std::function<void()> callback);
    // Loads it with activation held (done at progress 0.9).
    static std::shared_ptr<AssetBundleLoadLevelOperation> preLoadSceneAsync(const std::string& assetBundleKey,
                                                                            std::function<void()> callback);
    // Logs the error "----preDownload" and does nothing else.
    static void preDownload(const std::string& url, AnyLoaded onLoaded);

    static std::string getAssetNameByKey(const std::string& assetBundleKey);
    static std::string getObjectCacheKey(const std::string& assetBundleKey, const std::string& assetName);
    static std::string getAssetBundleNameByKey(const std::string& assetBundleKey);

    // The bundle manager's delivery: caches the object and calls the waiting callbacks.
    static void onLoadPrefab(const std::string& cacheKey, const std::string& assetBundleName, engine::AssetPtr obj);

    static void reset();
};
