/*
 * Carries out the steps of a bundle download, an asset load and a scene load. The manager calls
 * Update each frame and drops the operation once it returns false; whoever waits for a load asks
 * IsDone, which is true on failure as well as success. A download leaves either an error or a
 * bundle, and the loads poll the manager for that outcome and keep it as a request or an error
 * text. A scene request differs in that it advances only when its progress is queried.
 */
#include "framework/res/AssetBundleOperations.h"

#include <stdexcept>

#include "framework/core/Format.h"
#include "framework/res/AssetBundleManager.h"
#include "framework/res/ResSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

void LoadedAssetBundle::OnUnload() {
    // Works on a copy, so a handler may add or remove handlers while the loop runs.
    auto handlers = unload;
    for (auto& h : handlers)
        if (h) h();
}

bool AssetBundleDownloadOperation::Update() {
    if (!done_ && downloadIsDone()) {
        FinishDownload();
        done_ = true;
    }
    return !done_;
}

AssetBundleDownloadFromWebOperation::AssetBundleDownloadFromWebOperation(std::string assetBundleName,
                                                                         std::unique_ptr<BundleWebRequest> www)
    : AssetBundleDownloadOperation(std::move(assetBundleName)) {
    if (!www) throw std::invalid_argument("www");
    m_Url = www->url();
    www->timeout = ResSettings::bundleRequestTimeout;
    www->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    www->SendWebRequest();
    m_WWW = std::move(www);
}

bool AssetBundleDownloadFromWebOperation::downloadIsDone() { return !m_WWW || m_WWW->isDone(); }

void AssetBundleDownloadFromWebOperation::FinishDownload() {
    if (!m_WWW) return;
    error = m_WWW->error();
    // One of error and assetBundle is set here, and the manager relies on it: it uses assetBundle
    // without a check once error is empty.
    if (error.empty()) {
        auto bundle = m_WWW->assetBundle();
        if (!bundle)
            error = Format::format("{0} is not a valid asset bundle.", assetBundleName);
        else
            assetBundle = std::make_shared<LoadedAssetBundle>(std::move(bundle));
    }
    m_WWW.reset();
}

bool AssetBundleLoadAssetOperationFull::Update() {
    if (m_Request) return false;
    // Until the manifest resolves the file name, m_AssetBundleName is provisional and must not be
    // looked up.
    if (m_WaitingForManifest) return true;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
    if (bundle) {
        auto request = std::make_shared<AssetBundleRequest>();
        // An asset missing from the bundle still completes the request; the caller gets null and
        // no error text is set.
        request->asset = bundle->m_AssetBundle->LoadAsset(m_AssetName, m_Type);
        m_Request = std::move(request);
        return false;
    }
    // A failed download does not heal: no further updates.
    return m_DownloadingError.empty();
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
    // A failure counts as done, or the waiting routine would never resume. The error is logged at
    // each such call, so polling should stop at the first true.
    if (!m_Request && !m_DownloadingError.empty()) {
        engine::Log::error(m_DownloadingError);
        return true;
    }
    return m_Request && m_Request->isDone;
}

engine::AssetPtr AssetBundleLoadAssetOperationFull::GetAssetObject() {
    return m_Request && m_Request->isDone ? m_Request->asset : nullptr;
}

bool AssetBundleLoadManifestOperation::Update() {
    // The result is ignored, since false covers both a finished request and a failure, and these
    // need different handling below.
    AssetBundleLoadAssetOperationFull::Update();
    if (!m_DownloadingError.empty()) {
        AssetBundleManager::failManifest(m_DownloadingError);
        return false;
    }
    if (m_Request && m_Request->isDone) {
        auto manifest = GetAsset<AssetBundleManifest>();
        if (!manifest) {
            AssetBundleManager::failManifest(
                Format::format("{0} has no asset {1} of type AssetBundleManifest", m_AssetBundleName, m_AssetName));
            return false;
        }
        AssetBundleManager::setAssetBundleManifestObject(std::move(manifest));
        engine::Log::info("set AssetBundleManifestObject");
        if (onLoaded) onLoaded();
        return false;
    }
    return true;
}

SceneLoadRequest::SceneLoadRequest(std::string levelName, nlohmann::json scene, bool additive)
    : levelName_(std::move(levelName)), scene_(std::move(scene)), additive_(additive),
      startFrame_(engine::Time::frameCount()) {}

void SceneLoadRequest::advance() {
    // A request made in frame 100 stays where it is for that frame. From frame 101 a query takes
    // it to 0.9, and on to 1.0 in the same call if activation is allowed.
    if (progress_ < 0.9f && engine::Time::frameCount() > startFrame_) progress_ = 0.9f;
    if (progress_ >= 0.9f && progress_ < 1.0f && allowSceneActivation) {
        if (additive_) {
            if (auto it = scene_.find("objects"); it != scene_.end() && it->is_array())
                for (auto& obj : *it) engine::instantiate(obj, nullptr);
        } else {
            engine::SceneManager::add(levelName_, scene_);
            engine::SceneManager::load(levelName_);
        }
        progress_ = 1.0f;
    }
}

float SceneLoadRequest::progress() {
    advance();
    return progress_;
}

bool SceneLoadRequest::isDone() {
    advance();
    return progress_ >= 1.0f;
}

bool AssetBundleLoadLevelOperation::Update() {
    if (m_Request) return false;
    if (m_WaitingForManifest) return true;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
    if (bundle) {
        auto scene = std::dynamic_pointer_cast<RawAsset>(
            bundle->m_AssetBundle->LoadAsset(m_LevelName, engine::AssetKind::Scene));
        if (!scene) {
            m_DownloadingError = Format::format("Scene '{0}' couldn't be loaded because it is not in the AssetBundle {1}.",
                                                m_LevelName, m_AssetBundleName);
            return false;
        }
        m_Request = std::make_shared<SceneLoadRequest>(m_LevelName, scene->data, m_IsAdditive);
        m_Request->allowSceneActivation = m_AllowSceneActivation;
        return false;
    }
    return m_DownloadingError.empty();
}

bool AssetBundleLoadLevelOperation::IsDone() {
    if (!m_Request && !m_DownloadingError.empty()) {
        engine::Log::error(m_DownloadingError);
        return true;
    }
    if (!m_Request) return false;
    // While activation is held back, reaching 0.9 counts as done. The exact comparison works
    // because advance assigns the same 0.9f literal. Update has nothing more to do once the
    // request exists, so it is these queries that move the scene on.
    return m_AllowSceneActivation ? m_Request->isDone() : m_Request->progress() == 0.9f;
}

void AssetBundleLoadLevelOperation::setAllowSceneActivation(bool allow) {
    m_AllowSceneActivation = allow;
    // Does not activate the scene itself; the next progress or isDone query on the request does.
    if (m_Request) m_Request->allowSceneActivation = allow;
}

bool AssetBundleLoadAssetOperationSubAssetsFull::Update() {
    if (m_Request) return false;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
    if (bundle) {
        auto request = std::make_shared<AssetBundleRequest>();
        request->allAssets = bundle->m_AssetBundle->LoadAssetWithSubAssets(m_AssetName);
        if (!request->allAssets.empty()) request->asset = request->allAssets.front();
        m_Request = std::move(request);
        // Called after m_Request is set, so the callback can find the results; on a failure it is
        // not called.
        if (onLoaded) onLoaded();
        return false;
    }
    return m_DownloadingError.empty();
}

bool AssetBundleLoadAssetOperationSubAssetsFull::IsDone() {
    if (!m_Request && !m_DownloadingError.empty()) {
        engine::Log::error(m_DownloadingError);
        return true;
    }
    return m_Request && m_Request->isDone;
}

engine::AssetPtr AssetBundleLoadAssetOperationSubAssetsFull::GetAssetObject() {
    return m_Request && m_Request->isDone ? m_Request->asset : nullptr;
}

// An empty list can mean not finished, failed, or nothing found by that name; IsDone tells the
// first case from the other two.
std::vector<engine::AssetPtr> AssetBundleLoadAssetOperationSubAssetsFull::GetAllAssets() {
    return m_Request && m_Request->isDone ? m_Request->allAssets : std::vector<engine::AssetPtr>{};
}
