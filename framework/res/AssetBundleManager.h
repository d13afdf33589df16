#pragma once
// Loads the app's resource bundles from the content pack, resolves their dependencies from
// the manifest bundle and loads assets and scenes out of them. A component on the
// persistent entry object; its per-frame update advances the operations in flight, and
// each asset or scene load waits in a routine on the component, so every delivery comes at
// least one frame after the request.
//
// Bundle requests made before the manifest has arrived wait for it; when the manifest
// fails they fail (logged) instead of waiting for ever. A failed bundle is recorded once
// and not retried; requests for it, or for a bundle depending on it, end with null.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/res/AssetBundleOperations.h"
#include "framework/res/BundleAssets.h"
#include "platform/engine/Component.h"

class AssetBundleManager : public engine::Component {
public:
    enum class LogMode { All, None };
    enum class LogType { Info, Warning, Error };

    static inline AssetBundleManager* Inst = nullptr;
    static inline LogMode m_LogMode = LogMode::All;
    static inline std::vector<std::string> m_ActiveVariants;
    static inline std::shared_ptr<AssetBundleManifest> m_AssetBundleManifest;
    static inline std::map<std::string, std::string> m_AssetBundleHashMap;
    static inline std::string m_BaseResPath;
    static inline std::string m_BaseDownloadingURLResPath;
    static inline std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_LoadedAssetBundles;
    static inline std::map<std::string, std::shared_ptr<LoadedAssetBundle>> m_LoadingAssetBundles;
    static inline std::map<std::string, std::string> m_DownloadingErrors;
    static inline std::vector<std::shared_ptr<AssetBundleLoadOperation>> m_InProgressOperations;
    static inline std::map<std::string, std::vector<std::string>> m_Dependencies;

    static constexpr const char* kManifestAssetName = "AssetBundleManifest";

    void awake() override;
    void onDestroy() override;
    void update() override;

    // Sets the base path, loads the manifest bundle and its manifest; onLoaded runs when
    // the manifest is in place (not when it fails).
    static void Initialize(const std::string& manifestAssetBundleName, std::function<void()> onLoaded);

    // Loads the asset in a routine on the component and calls func with it as a T (null on
    // failure).
    template <class T>
    static void LoadAsyncPrefab(const std::string& assetBundleName, const std::string& assetName,
                                std::function<void(std::shared_ptr<T>)> func) {
        LoadAsyncAsset(assetBundleName, assetName, assetTypeOf<T>,
                       [func = std::move(func)](const engine::AssetPtr& a) { func(std::dynamic_pointer_cast<T>(a)); });
    }
    static void LoadAsyncAsset(const std::string& assetBundleName, const std::string& assetName, AssetType type,
                               std::function<void(engine::AssetPtr)> func);
    // Loads the scene in a routine and calls func when its operation is done.
    static std::shared_ptr<AssetBundleLoadLevelOperation> LoadAsyncLevel(const std::string& assetBundleName,
                                                                         const std::string& assetName,
                                                                         bool bAllowSceneActivation,
                                                                         std::function<void()> func);

    static bool IsAssetsBundleNameExists(const std::string& assetBundleName);
    static std::string appendMd5ToBundle(const std::string& assetsBundleName);
    static const std::string& GetBaseResPath() { return m_BaseResPath; }
    static const std::string& GetBaseDownloadingURLResPath() { return m_BaseDownloadingURLResPath; }

    static std::shared_ptr<AssetBundleLoadAssetOperation> LoadAssetAsync(const std::string& assetBundleName,
                                                                         const std::string& assetName, AssetType type);
    static std::shared_ptr<AssetBundleLoadLevelOperation> LoadLevelAsync(const std::string& assetBundleName,
                                                                         const std::string& levelName, bool isAdditive,
                                                                         bool bAllowSceneActivation);
    // The bundle when it and all its dependencies are loaded; null otherwise, with the
    // error of a failed download (its own or a dependency's) in `error`.
    static std::shared_ptr<LoadedAssetBundle> GetLoadedAssetBundle(const std::string& assetBundleName,
                                                                   std::string& error);

    // Runs fn(true) once the manifest is in place, fn(false) once it has failed; at once when
    // either is already so.
    static void whenManifestReady(std::function<void(bool)> fn);
    static bool manifestReady() { return m_AssetBundleManifest != nullptr; }
    static bool manifestFailed() { return !m_ManifestError.empty(); }

    // The manifest's arrival: maps every "<bundle>_<md5>" file name to its bundle name.
    static void setAssetBundleManifestObject(std::shared_ptr<AssetBundleManifest> manifest);
    // The manifest could not be loaded: requests waiting for it fail.
    static void failManifest(const std::string& error);

    // The manager's own log; writes nothing.
    static void Log(LogType, const std::string&) {}

    static void resetStatics();

private:
    // Loads the operation's bundle and lists the operation; before the manifest the
    // bundle's file name is resolved once it arrives.
    template <class Op>
    static void startOperation(const std::shared_ptr<Op>& op, const std::string& lowerBundle);
    static void LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest = false);
    static bool LoadAssetBundleInternal(const std::string& assetBundleName, bool isLoadingAssetBundleManifest);
    static void LoadDependencies(const std::string& assetBundleName);
    static void ProcessFinishedOperation(const std::shared_ptr<AssetBundleLoadOperation>& operation);

    static inline std::string m_ManifestError;
    static inline std::vector<std::function<void(bool)>> m_WaitingForManifest;
};
