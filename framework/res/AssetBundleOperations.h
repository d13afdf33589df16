#pragma once
// Long-running bundle loads as operation objects: the bundle manager advances the
// registered ones once per frame (Update answers true while it needs more updates) and a
// routine waits until IsDone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/res/AssetBundle.h"
#include "framework/res/BundleWebRequest.h"

// A bundle the manager holds, with the number of requests made for it.
class LoadedAssetBundle {
public:
    explicit LoadedAssetBundle(std::shared_ptr<AssetBundle> bundle) : m_AssetBundle(std::move(bundle)) {}
    std::shared_ptr<AssetBundle> m_AssetBundle;
    int32_t m_ReferencedCount = 1;
    // Raised when the bundle is unloaded (nothing unloads bundles during a run).
    std::vector<std::function<void()>> unload;
    void OnUnload();
};

class AssetBundleLoadOperation {
public:
    virtual ~AssetBundleLoadOperation() = default;
    // As the step sequence of a routine: a further step while not done.
    bool MoveNext() { return !IsDone(); }
    std::nullptr_t Current() const { return nullptr; }
    void Reset() {}

    virtual bool Update() = 0;
    virtual bool IsDone() = 0;
};

class AssetBundleDownloadOperation : public AssetBundleLoadOperation {
public:
    explicit AssetBundleDownloadOperation(std::string name) : assetBundleName(std::move(name)) {}
    bool Update() override;
    bool IsDone() override { return done_; }
    virtual bool downloadIsDone() = 0;
    virtual void FinishDownload() = 0;
    virtual std::string GetSourceURL() = 0;

    std::string assetBundleName;
    std::shared_ptr<LoadedAssetBundle> assetBundle;
    std::string error;

private:
    bool done_ = false;
};

class AssetBundleDownloadFromWebOperation : public AssetBundleDownloadOperation {
public:
    // Throws std::invalid_argument ("www") without a request. Sets the request's time-out
    // and content type and sends it.
    AssetBundleDownloadFromWebOperation(std::string assetBundleName, std::unique_ptr<BundleWebRequest> www);
    bool downloadIsDone() override;
    void FinishDownload() override;
    std::string GetSourceURL() override { return m_Url; }

private:
    std::unique_ptr<BundleWebRequest> m_WWW;
    std::string m_Url;
};

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
public:
    // The loaded asset, or null while not done or on failure.
    virtual engine::AssetPtr GetAssetObject() = 0;
    template <class T>
    std::shared_ptr<T> GetAsset() {
        return std::dynamic_pointer_cast<T>(GetAssetObject());
    }
};

// An asset request against a loaded bundle; done at once.
struct AssetBundleRequest {
    engine::AssetPtr asset;
    std::vector<engine::AssetPtr> allAssets;
    bool isDone = true;
};

class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
public:
    AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName, AssetType type)
        : m_AssetBundleName(std::move(bundleName)), m_AssetName(std::move(assetName)), m_Type(type) {}
    bool Update() override;
    bool IsDone() override;
    engine::AssetPtr GetAssetObject() override;

    std::string m_AssetBundleName;
    std::string m_AssetName;
    std::string m_DownloadingError;
    AssetType m_Type;
    std::shared_ptr<AssetBundleRequest> m_Request;
    // Set while the bundle waits for the manifest; the manager resolves it on arrival.
    bool m_WaitingForManifest = false;
};

class AssetBundleLoadManifestOperation : public AssetBundleLoadAssetOperationFull {
public:
    AssetBundleLoadManifestOperation(std::string bundleName, std::string assetName, AssetType type,
                                     std::function<void()> onLoaded)
        : AssetBundleLoadAssetOperationFull(std::move(bundleName), std::move(assetName), type),
          onLoaded(std::move(onLoaded)) {}
    bool Update() override;
    std::function<void()> onLoaded;
};

// A scene load from a loaded bundle. Its progress reaches 0.9 in the frame after it starts;
// with activation allowed the scene is then built and the load is done (progress 1).
class SceneLoadRequest {
public:
    SceneLoadRequest(std::string levelName, nlohmann::json scene, bool additive);
    bool allowSceneActivation = true;
    float progress();
    bool isDone();

private:
    void advance();
    std::string levelName_;
    nlohmann::json scene_;
    bool additive_;
    int64_t startFrame_;
    float progress_ = 0;
};

class AssetBundleLoadLevelOperation : public AssetBundleLoadOperation {
public:
    AssetBundleLoadLevelOperation(std::string bundleName, std::string levelName, bool isAdditive,
                                  bool allowSceneActivation)
        : m_AssetBundleName(std::move(bundleName)), m_LevelName(std::move(levelName)), m_IsAdditive(isAdditive),
          m_AllowSceneActivation(allowSceneActivation) {}
    bool Update() override;
    bool IsDone() override;
    void setAllowSceneActivation(bool allow);

    std::string m_AssetBundleName;
    std::string m_LevelName;
    bool m_IsAdditive;
    bool m_AllowSceneActivation;
    std::string m_DownloadingError;
    std::shared_ptr<SceneLoadRequest> m_Request;
    bool m_WaitingForManifest = false;
};

// Variants for running from unpacked assets in an editor; nothing creates them here.
class AssetBundleLoadAssetOperationSimulation : public AssetBundleLoadAssetOperation {
public:
    explicit AssetBundleLoadAssetOperationSimulation(engine::AssetPtr simulated) : m_SimulatedObject(std::move(simulated)) {}
    bool Update() override { return false; }
    bool IsDone() override { return true; }
    engine::AssetPtr GetAssetObject() override { return m_SimulatedObject; }

private:
    engine::AssetPtr m_SimulatedObject;
};

class AssetBundleLoadAssetOperationSubAssets : public AssetBundleLoadAssetOperation {
public:
    virtual std::vector<engine::AssetPtr> GetAllAssets() = 0;
};

class AssetBundleLoadAssetOperationSubAssetsFull : public AssetBundleLoadAssetOperationSubAssets {
public:
    AssetBundleLoadAssetOperationSubAssetsFull(std::string bundleName, std::string assetName,
                                               std::function<void()> onLoaded)
        : m_AssetBundleName(std::move(bundleName)), m_AssetName(std::move(assetName)), onLoaded(std::move(onLoaded)) {}
    bool Update() override;
    bool IsDone() override;
    engine::AssetPtr GetAssetObject() override;
    std::vector<engine::AssetPtr> GetAllAssets() override;

    std::string m_AssetBundleName;
    std::string m_AssetName;
    std::string m_DownloadingError;
    std::shared_ptr<AssetBundleRequest> m_Request;
    std::function<void()> onLoaded;
};

class AssetBundleLoadAssetOperationSubAssetsSimulation : public AssetBundleLoadAssetOperationSubAssets {
public:
    explicit AssetBundleLoadAssetOperationSubAssetsSimulation(std::vector<engine::AssetPtr> simulated)
        : m_SimulatedObjects(std::move(simulated)) {}
    bool Update() override { return false; }
    bool IsDone() override { return true; }
    engine::AssetPtr GetAssetObject() override { return m_SimulatedObjects.empty() ? nullptr : m_SimulatedObjects[0]; }
    std::vector<engine::AssetPtr> GetAllAssets() override { return m_SimulatedObjects; }

private:
    std::vector<engine::AssetPtr> m_SimulatedObjects;
};
