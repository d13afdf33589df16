#pragma once
// The background download queue: world assets are requested with a priority and loaded one
// at a time through the resource loader, higher priority first and, within a priority, in
// request order; a new load starts no earlier than the next 0.1 s tick after the previous
// one finished. Cached assets are delivered at once. Nothing loads before startDownload.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Timer.h"
#include "framework/res/DownloadPriority.h"
#include "framework/res/ResLoader.h"
#include "platform/engine/Component.h"

class mgrDownload : public engine::Component {
public:
    struct DownloadQueneItem {
        int32_t priority = 0;
        std::function<void()> action;
        std::string assetBundleKey;
        std::string assetName;
        int32_t resLoadedCount = 0;
        std::vector<ResLoader::AnyLoaded> callbackList;
    };

    static constexpr float kTickSeconds = 0.1f;

    static inline int32_t RES_GLOBAL_LOAD_COUNT = 0;
    static inline float perDownloadGapSecond = 0.3f;
    static inline float lastDownloadTime = 0;
    static inline bool bUseTimeGap = false;
    static inline std::unordered_map<std::string, DownloadQueneItem> downloadQueneDict;
    static inline std::string currLoadingQueneItemCacheKey;
    static inline bool bStartAutoDownload = false;

    template <class T>
    static void loadRes(const std::string& assetBundleKey, ResLoader::OnLoaded<T> onLoaded,
                        int priority = DownloadPriority::pri0) {
        loadRes<T>(assetBundleKey, std::string(), std::move(onLoaded), priority);
    }
    template <class T>
    static void loadRes(const std::string& assetBundleKey, const std::string& assetName,
                        ResLoader::OnLoaded<T> onLoaded, int priority = DownloadPriority::pri0) {
        if (!assetBundleKey.empty() && ResLoader::isCached(assetBundleKey, assetName)) {
            ResLoader::loadRes<T>(assetBundleKey, assetName, std::move(onLoaded));
            return;
        }
        loadObject(assetBundleKey, assetName, priority, [onLoaded = std::move(onLoaded)](const engine::AssetPtr& a) {
            if (onLoaded) onLoaded(std::dynamic_pointer_cast<T>(a));
        });
    }
    template <class T>
    static bool isCached(const std::string& assetBundleKey, const std::string& assetName = {}) {
        return ResLoader::isCached<T>(assetBundleKey, assetName);
    }
    template <class T>
    static std::shared_ptr<T> getCache(const std::string& assetBundleKey, const std::string& assetName = {}) {
        return ResLoader::getCache<T>(assetBundleKey, assetName);
    }

    static void startDownload() { bStartAutoDownload = true; }
    static void stopDownload() { bStartAutoDownload = false; }

    // The queue keeps no save record.
    void loadRecord() {}
    void saveRecord() {}

    void start() override;
    void onDestroy() override;

    // One timer tick: starts the next item when the queue runs and is idle.
    static void tick();
    static void resetStatics();

private:
    static void loadObject(const std::string& assetBundleKey, const std::string& assetName, int priority,
                           ResLoader::AnyLoaded onLoaded);
    static void onItemLoaded(const std::string& cacheKey, const engine::AssetPtr& obj);

    TimerPtr timer_;
};
