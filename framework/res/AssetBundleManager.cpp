/*
 * Moves bundles through a set of static tables: a request puts a download in the operation list
 * and a placeholder among the loading bundles, update polls the list, and a finished download ends
 * up among the loaded bundles or the errors. Asset and scene operations sit in the same list and
 * poll GetLoadedAssetBundle until it gives a bundle or an error, after which a routine calls the
 * requester back. Requests go through static methods, but a live component is needed to advance
 * them. File names and dependencies come from the manifest, which Initialize fetches.
 */
#include "framework/res/AssetBundleManager.h"

#include "framework/core/Format.h"
#include "framework/res/AppConst.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/StaticReset.h"

namespace {
const bool registered = engine::StaticReset::add("AssetBundleManager", [] { AssetBundleManager::resetStatics(); });

// The wait conditions capture plain pointers: the operations live in the routine's frame.
engine::Routine loadAssetRoutine(std::shared_ptr<AssetBundleLoadAssetOperation> op,
                                 std::function<void(engine::AssetPtr)> func) {
    auto* raw = op.get();
    engine::WaitUntil done{[raw] { return raw->IsDone(); }};
    co_await done;
    func(op->GetAssetObject());
}

engine::Routine loadLevelRoutine(std::shared_ptr<AssetBundleLoadLevelOperation> op, std::function<void()> func) {
    auto* raw = op.get();
    engine::WaitUntil done{[raw] { return raw->IsDone(); }};
    co_await done;
    // Reached after a failed load too, because IsDone is also true on an error; func gets no sign
    // of which it was.
    if (func) func();
}
}  // namespace

void AssetBundleManager::awake() { Inst = this; }

void AssetBundleManager::onDestroy() {
    // A newer component may have taken Inst over in its awake, and that one must stay.
    if (Inst == this) Inst = nullptr;
}

void AssetBundleManager::update() {
    auto& ops = m_InProgressOperations;
    size_t kept = 0;
    // Operations registered during the pass are appended and visited in the same pass.
    for (size_t i = 0; i < ops.size(); ++i) {
        // The copy is needed: Update can append to the list, for instance when the manifest
        // arrives and queued requests start their downloads, and a reference into the vector would
        // dangle after it grows.
        auto op = ops[i];
        if (op->Update()) {
            // Survivors slide down over finished ones: with A, B, C in the list and B done, A
            // stays in slot 0, C moves to slot 1 and the resize cuts the list to 2.
            ops[kept++] = std::move(op);
        } else {
            ProcessFinishedOperation(op);
        }
    }
    ops.resize(kept);
}

void AssetBundleManager::ProcessFinishedOperation(const std::shared_ptr<AssetBundleLoadOperation>& operation) {
    auto download = std::dynamic_pointer_cast<AssetBundleDownloadOperation>(operation);
    if (!download) return;
    const std::string& name = download->assetBundleName;
    if (!download->error.empty()) {
        m_DownloadingErrors[name] =
            Format::format("Failed downloading bundle {0} from {1}: {2}", name, download->GetSourceURL(), download->error);
    } else {
        auto placeholder = m_LoadingAssetBundles.find(name);
        // Requests made during the download were counted on the placeholder, so its count has to
        // move to the real bundle before the placeholder is erased.
        if (placeholder != m_LoadingAssetBundles.end())
            download->assetBundle->m_ReferencedCount = placeholder->second->m_ReferencedCount;
        m_LoadedAssetBundles[name] = download->assetBundle;
    }
    m_LoadingAssetBundles.erase(name);
}

void AssetBundleManager::Initialize(const std::string& manifestAssetBundleName, std::function<void()> onLoaded) {
    // The path must be set first, because the request URL is built from it as soon as
    // LoadAssetBundle runs.
    m_BaseResPath = AppConst::AppContentPath();
    // The true flag lets this bundle past the check for a manifest. Its download is queued ahead
    // of the manifest operation, so one update pass can finish the download and then read the
    // manifest from it.
    LoadAssetBundle(manifestAssetBundleName, true);
    m_InProgressOperations.push_back(std::make_shared<AssetBundleLoadManifestOperation>(
        manifestAssetBundleName, kManifestAssetName, engine::AssetKind::Manifest, std::move(onLoaded)));
}

void AssetBundleManager::whenManifestReady(std::function<void(bool)> fn) {
    if (m_AssetBundleManifest) return fn(true);
    if (!m_ManifestError.empty()) return fn(false);
    m_WaitingForManifest.push_back(std::move(fn));
}

void AssetBundleManager::setAssetBundleManifestObject(std::shared_ptr<AssetBundleManifest> manifest) {
    if (m_AssetBundleManifest) engine::Log::warning("AssetBundleManifest is Exists.");
    for (const auto& file : manifest->GetAllAssetBundles()) {
        // Cuts at the last underscore, so "ui_main_3f2a" is filed under "ui_main". A name without
        // an underscore, or with its only one in front, is left out, and appendMd5ToBundle gives
        // it back unchanged.
        size_t pos = file.rfind('_');
        if (pos != std::string::npos && pos >= 1) m_AssetBundleHashMap[file.substr(0, pos)] = file;
    }
    engine::Log::info("init AssetBundleManifestObject");
    // Must come after the name map is filled and before the callbacks run: they resolve file names
    // through the map, and LoadAssetBundle turns back without a manifest.
    m_AssetBundleManifest = std::move(manifest);
    m_ManifestError.clear();
    auto waiting = std::move(m_WaitingForManifest);
    m_WaitingForManifest.clear();
    for (auto& fn : waiting) fn(true);
}

void AssetBundleManager::failManifest(const std::string& error) {
    if (m_AssetBundleManifest) return;
    // An empty text would read as not failed in manifestFailed and whenManifestReady, so it is
    // replaced.
    m_ManifestError = error.empty() ? std::string("unknown error") : error;
    auto waiting = std::move(m_WaitingForManifest);
    m_WaitingForManifest.clear();
    engine::Log::error(Format::format("AssetBundleManifest failed: {0}; {1} waiting request(s) fail", m_ManifestError,
                                      static_cast<int64_t>(waiting.size())));
    for (auto& fn : waiting) fn(false);
}

void AssetBundleManager::LoadAsyncAsset(const std::string& assetBundleName, const std::string& assetName,
                                        AssetType type, std::function<void(engine::AssetPtr)> func) {
    if (!Inst) {
        engine::Log::error("AssetBundleManager.LoadAsyncPrefab: no AssetBundleManager component for " +
                           assetBundleName);
        func(nullptr);
        return;
    }
    auto op = LoadAssetAsync(assetBundleName, assetName, type);
    Inst->startRoutine(loadAssetRoutine(std::move(op), std::move(func)));
}

std::shared_ptr<AssetBundleLoadLevelOperation> AssetBundleManager::LoadAsyncLevel(const std::string& assetBundleName,
                                                                                  const std::string& assetName,
                                                                                  bool bAllowSceneActivation,
                                                                                  std::function<void()> func) {
    auto op = LoadLevelAsync(assetBundleName, assetName, false, bAllowSceneActivation);
    if (!Inst) {
        engine::Log::error("AssetBundleManager.LoadAsyncLevel: no AssetBundleManager component for " +
                           assetBundleName);
        if (func) func();
        return op;
    }
    Inst->startRoutine(loadLevelRoutine(op, std::move(func)));
    return op;
}

bool AssetBundleManager::IsAssetsBundleNameExists(const std::string& assetBundleName) {
    return m_AssetBundleHashMap.count(assetBundleName) > 0;
}

std::string AssetBundleManager::appendMd5ToBundle(const std::string& assetsBundleName) {
    auto it = m_AssetBundleHashMap.find(assetsBundleName);
    return it == m_AssetBundleHashMap.end() ? assetsBundleName : it->second;
}

template <class Op>
void AssetBundleManager::startOperation(const std::shared_ptr<Op>& op, const std::string& lowerBundle) {
    if (m_AssetBundleManifest) {
        LoadAssetBundle(op->m_AssetBundleName);
    } else {
        // The file name is known only from the manifest: resolve it on arrival.
        op->m_WaitingForManifest = true;
        // Runs at once if the manifest has already failed. The bool is ignored because
        // LoadAssetBundle then records the manifest's error under this name, where the operation
        // finds it on its next update.
        whenManifestReady([op, lowerBundle](bool) {
            op->m_AssetBundleName = appendMd5ToBundle(lowerBundle);
            op->m_WaitingForManifest = false;
            LoadAssetBundle(op->m_AssetBundleName);
        });
    }
    // Added after the bundle's download, so when the manifest is already there one pass can finish
    // the download and then serve this operation.
    m_InProgressOperations.push_back(op);
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(const std::string& assetBundleName,
                                                                                   const std::string& assetName,
                                                                                   AssetType type) {
    const std::string lowerBundle = toLowerAscii(assetBundleName);
    auto op = std::make_shared<AssetBundleLoadAssetOperationFull>(appendMd5ToBundle(lowerBundle),
                                                                  toLowerAscii(assetName), type);
    startOperation(op, lowerBundle);
    return op;
}

std::shared_ptr<AssetBundleLoadLevelOperation> AssetBundleManager::LoadLevelAsync(const std::string& assetBundleName,
                                                                                  const std::string& levelName,
                                                                                  bool isAdditive,
                                                                                  bool bAllowSceneActivation) {
    const std::string lowerBundle = toLowerAscii(assetBundleName);
    auto op = std::make_shared<AssetBundleLoadLevelOperation>(appendMd5ToBundle(lowerBundle), levelName, isAdditive,
                                                              bAllowSceneActivation);
    startOperation(op, lowerBundle);
    return op;
}

void AssetBundleManager::LoadAssetBundle(const std::string& assetBundleName, bool isLoadingAssetBundleManifest) {
    if (!isLoadingAssetBundleManifest && !m_AssetBundleManifest) {
        // A manifest still on its way leaves no trace here; only a failed one records an error,
        // and an error already stored for the name is kept.
        if (!m_ManifestError.empty() && !m_DownloadingErrors.count(assetBundleName))
            m_DownloadingErrors[assetBundleName] = Format::format(
                "Failed loading bundle {0}: no AssetBundleManifest ({1})", assetBundleName, m_ManifestError);
        return;
    }
    bool isAlreadyProcessed = LoadAssetBundleInternal(assetBundleName, isLoadingAssetBundleManifest);
    if (!isLoadingAssetBundleManifest) {
        (void)isAlreadyProcessed;
        // Runs for repeated requests as well, so a dependency that is loaded or loading gains a
        // reference each time its dependent is requested.
        LoadDependencies(assetBundleName);  // records the list the first time only
    }
}

// Keeps to one download per file name: a loaded or loading bundle just gains a reference, and a
// failed one is left as it is. False means that a download was started.
bool AssetBundleManager::LoadAssetBundleInternal(const std::string& assetBundleName, bool) {
    if (auto it = m_LoadedAssetBundles.find(assetBundleName); it != m_LoadedAssetBundles.end()) {
        ++it->second->m_ReferencedCount;
        return true;
    }
    if (auto it = m_LoadingAssetBundles.find(assetBundleName); it != m_LoadingAssetBundles.end()) {
        ++it->second->m_ReferencedCount;
        return true;
    }
    if (m_DownloadingErrors.count(assetBundleName)) return true;  // failed once: not retried
    auto request = std::make_unique<BundleWebRequest>(m_BaseResPath + assetBundleName);
    m_InProgressOperations.push_back(
        std::make_shared<AssetBundleDownloadFromWebOperation>(assetBundleName, std::move(request)));
    m_LoadingAssetBundles[assetBundleName] = std::make_shared<LoadedAssetBundle>(nullptr);
    return false;
}

void AssetBundleManager::LoadDependencies(const std::string& assetBundleName) {
    if (!m_AssetBundleManifest) return;
    auto dependencies = m_AssetBundleManifest->GetAllDependencies(assetBundleName);
    if (dependencies.empty()) return;
    for (auto& d : dependencies) d = toLowerAscii(d);
    if (!m_Dependencies.count(assetBundleName)) m_Dependencies[assetBundleName] = dependencies;
    // Dependencies of these names are not followed from here, so the manifest's list has to name
    // all that are needed.
    for (const auto& d : dependencies) LoadAssetBundleInternal(d, false);
}

// Null has two meanings: with error set the load has failed for good, with error untouched the
// bundle is not ready and the caller polls again. For A needing B and C, with B loaded and C still
// loading, the result is null without an error.
std::shared_ptr<LoadedAssetBundle> AssetBundleManager::GetLoadedAssetBundle(const std::string& assetBundleName,
                                                                            std::string& error) {
    if (auto e = m_DownloadingErrors.find(assetBundleName); e != m_DownloadingErrors.end()) {
        error = e->second;
        return nullptr;
    }
    auto loaded = m_LoadedAssetBundles.find(assetBundleName);
    if (loaded == m_LoadedAssetBundles.end()) return nullptr;
    auto deps = m_Dependencies.find(assetBundleName);
    if (deps == m_Dependencies.end()) return loaded->second;
    for (const auto& d : deps->second) {
        if (auto e = m_DownloadingErrors.find(d); e != m_DownloadingErrors.end()) {
            error = e->second;
            return nullptr;
        }
        if (!m_LoadedAssetBundles.count(d)) return nullptr;
    }
    return loaded->second;
}

// Waiting callbacks are dropped without being called. Clearing both the manifest and its error
// puts new requests back to waiting for Initialize.
void AssetBundleManager::resetStatics() {
    Inst = nullptr;
    m_LogMode = LogMode::All;
    m_ActiveVariants.clear();
    m_AssetBundleManifest.reset();
    m_AssetBundleHashMap.clear();
    m_BaseResPath.clear();
    m_BaseDownloadingURLResPath.clear();
    m_LoadedAssetBundles.clear();
    m_LoadingAssetBundles.clear();
    m_DownloadingErrors.clear();
    m_InProgressOperations.clear();
    m_Dependencies.clear();
    m_ManifestError.clear();
    m_WaitingForManifest.clear();
}
