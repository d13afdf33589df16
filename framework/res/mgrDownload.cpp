/*
 * Works through a static queue of asset requests, one load at a time, driven by a repeating timer.
 * loadObject files requests under the resource loader's cache key, tick picks the next item and
 * marks it as current, and onItemLoaded delivers the result and frees the slot for a later tick.
 * The queue belongs to the class, not to the component, whose own part is just the timer.
 */
#include "framework/res/mgrDownload.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace {
const bool registered = engine::StaticReset::add("mgrDownload", [] { mgrDownload::resetStatics(); });
}  // namespace

void mgrDownload::start() {
    // The check keeps a second start from adding another timer.
    if (!timer_) timer_ = Timer::callLoop(kTickSeconds, [] { tick(); }, this);
}

void mgrDownload::onDestroy() {
    if (timer_) timer_->stop();
    timer_.reset();
}

// A request for a key already queued adds its callback to that item, which keeps the priority and
// number of its first request. An empty key is answered with null at once.
void mgrDownload::loadObject(const std::string& key, const std::string& assetName, int priority,
                             ResLoader::AnyLoaded onLoaded) {
    if (key.empty()) {
        onLoaded(nullptr);
        return;
    }
    const std::string cacheKey = ResLoader::getObjectCacheKey(key, assetName);
    auto it = downloadQueneDict.find(cacheKey);
    if (it == downloadQueneDict.end()) {
        DownloadQueneItem item;
        item.priority = priority;
        item.assetBundleKey = key;
        item.assetName = assetName;
        item.resLoadedCount = ++RES_GLOBAL_LOAD_COUNT;
        item.action = [key, assetName, cacheKey] {
            // Loaded as the base asset class; the cast to the type each caller wants happens in
            // the callback that the loadRes template wraps.
            ResLoader::loadRes<engine::Asset>(key, assetName,
                                              [cacheKey](std::shared_ptr<engine::Asset> obj) { onItemLoaded(cacheKey, obj); });
        };
        it = downloadQueneDict.emplace(cacheKey, std::move(item)).first;
    }
    it->second.callbackList.push_back(std::move(onLoaded));
}

void mgrDownload::tick() {
    if (!bStartAutoDownload) return;
    // With the gap switched on and set to 0.3, a load finished at 10.0 holds back a tick at 10.2,
    // since 0.2 is less than 0.3.
    if (bUseTimeGap && engine::Time::time() - lastDownloadTime < perDownloadGapSecond) return;
    if (!currLoadingQueneItemCacheKey.empty()) return;
    if (downloadQueneDict.empty()) return;
    // Higher priority first; within a priority the earlier request.
    auto next = std::min_element(downloadQueneDict.begin(), downloadQueneDict.end(), [](const auto& a, const auto& b) {
        // The comparison is reversed because min_element looks for the smallest: priority 5 sorts
        // before priority 2.
        if (a.second.priority != b.second.priority) return a.second.priority > b.second.priority;
        return a.second.resLoadedCount < b.second.resLoadedCount;
    });
    // Set before the action runs, since a cached asset is answered inside that call and
    // onItemLoaded then clears the mark; setting it afterwards would block the queue.
    currLoadingQueneItemCacheKey = next->first;
    // A copy, because onItemLoaded may erase the item, and with it the stored function, while that
    // function is still running.
    auto action = next->second.action;
    action();
}

void mgrDownload::onItemLoaded(const std::string& cacheKey, const engine::AssetPtr& obj) {
    std::vector<ResLoader::AnyLoaded> callbacks;
    if (auto it = downloadQueneDict.find(cacheKey); it != downloadQueneDict.end()) {
        // Taken out of the queue before any callback runs, so callbacks can queue new requests
        // without disturbing this loop.
        callbacks = std::move(it->second.callbackList);
        downloadQueneDict.erase(it);
    }
    for (auto& cb : callbacks) {
        try {
            cb(obj);
        } catch (const std::exception& e) {
            engine::Log::error("mgrDownload: callback of " + cacheKey + " failed: " + e.what());
        } catch (...) {
            engine::Log::error("mgrDownload: callback of " + cacheKey + " failed");
        }
    }
    lastDownloadTime = static_cast<float>(engine::Time::time());
    // Cleared last, so no other item starts until all callbacks of this one have run.
    currLoadingQueneItemCacheKey.clear();
}

void mgrDownload::resetStatics() {
    RES_GLOBAL_LOAD_COUNT = 0;
    perDownloadGapSecond = 0.3f;
    lastDownloadTime = 0;
    bUseTimeGap = false;
    downloadQueneDict.clear();
    currLoadingQueneItemCacheKey.clear();
    bStartAutoDownload = false;
}
