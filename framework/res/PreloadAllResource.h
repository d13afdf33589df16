#pragma once
// Start-up preloading of the bundle files a recorded play-through used (the text asset
// "res_log" of the built-in resources), switched on by the remote configuration key
// "i_preload_res". preLoadRes adds 53 steps to the splash job the first time in a run:
// read the list, an empty step, 50 slices that each download their share of the files
// (ceil(n / 50) per slice, at most 10 at a time, files the SDK already stores skipped),
// and the log switch restored when the list was empty. Preloading never fails start-up;
// a back end without byte files counts as nothing to preload.
//
// The resource recorder's key shortcut (Left Control, then P or W) is offered only in
// developer builds (build_config::DEVELOPER_KEYS).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/Timer.h"
#include "framework/res/BundleResRecorder.h"
#include "framework/task/TaskManager.h"
#include "platform/engine/Ref.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace engine {
class GameObject;
}

// One file to fetch: the bundle file name with its MD5 suffix and the asset kind.
struct ResItem {
    std::string url;
    engine::AssetKind type = engine::AssetKind::Other;
};

struct PreloadAllResource {
    static constexpr int kSliceCount = 50;
    static constexpr const char* RES_LOG = "res_log";
    static constexpr const char* PRELOAD_KEY = "i_preload_res";

    static inline std::unique_ptr<BundleResRecorder> recorder;
    static inline bool bPreloaded = false;
    static inline engine::Ref<engine::GameObject> go;
    static inline bool originDebugEnable = true;
    // Bytes downloaded in this run, by file name.
    static inline std::map<std::string, MavSdkMiddleware::Bytes> downloadedResDict;
    static inline bool bOpenInput = false;
    static inline bool bCtrl = false;
    // The files of this run's preload list (after the first step).
    static inline std::vector<ResItem> resList;

    static void init();
    static void preLoadRes(const TaskManager::Ptr& task);
    // The bytes downloaded for that name in this run, or nothing.
    static std::optional<MavSdkMiddleware::Bytes> tryGetResData(const std::string& assetName);

    // The steps (public for tests).
    static void readResList(SuccessCallback done);
    static void loadSlice(int index, SuccessCallback done);
    static void restoreLog(SuccessCallback done);
    // Positions [first, last) of slice `index` for n files.
    static std::pair<size_t, size_t> sliceRange(size_t n, int index);
    // "i_preload_res" is present and counts as true (not empty, "0" or "false").
    static bool preloadEnabled();
    // One frame of the key watcher.
    static void watchKeys();
    static void saveRecord();

    static void resetStatics();

private:
    static engine::GameObject* holder();
    static void registerKey();
    static inline TimerPtr keyTimer_;
};
