/*
 * Keeps one MavNativeItem per argument and hands out handles that forward to it. The loop started
 * in Init drives tick, which advances the items and may reload them. Destroying a handle takes its
 * item out of the map and so ends the ticking.
 */
#include "sdk/ads/MavAdvNativeManager.h"

#include <vector>

#include "sdk/core/MavConfig.h"
#include "sdk/core/MavLog.h"

MavAdvNativeManager::~MavAdvNativeManager() {
    // The loop's callback captures this, so it must not run on after destruction.
    if (loop_) loop_->stop();
}

void MavAdvNativeManager::Init() {
    MavLog::logInfo(TAG, "Init");
    loop_ = MavTimer::callLoop(1.0f, [this] { tick(); });
}

bool MavAdvNativeManager::isAutoRefresh() { return MavConfig::getIntValue("i_sdk_native_autoRefresh_mode", 0) == 1; }

std::shared_ptr<MavNativeItem> MavAdvNativeManager::item(const std::string& arg) const {
    auto it = nativeItemCache.find(arg);
    return it == nativeItemCache.end() ? nullptr : it->second;
}

void MavAdvNativeManager::tick() {
    // Works on a copy, since code run by an item may destroy a handle and erase from the map
    // during the walk.
    std::vector<std::shared_ptr<MavNativeItem>> items;
    items.reserve(nativeItemCache.size());
    for (const auto& [arg, item] : nativeItemCache) items.push_back(item);
    for (const auto& item : items) {
        item->performSecond();
        if (isAutoRefresh() && item->allowLoad()) item->load(nullptr);
    }
}

std::shared_ptr<MavAdvNativeAd> MavAdvNativeManager::bind(const std::shared_ptr<MavNativeItem>& target,
                                                          MavAdvEnum::AdvType type, MavAdvNativeAdShowType showType) {
    auto handle = std::make_shared<MavAdvGameNativeAd>(type, target->arg);
    // Weak, because a handle stored in its own callbacks would never be freed.
    std::weak_ptr<MavAdvGameNativeAd> weak = handle;
    handle->loadCall = [target](MavAdvNativeLoadCallback callback) { target->load(std::move(callback)); };
    handle->clickCall = [target] { target->click(); };
    handle->showCall = [target, weak, showType] {
        if (auto h = weak.lock()) target->show(h, showType);
    };
    handle->closeCall = [target, weak, showType] {
        if (auto h = weak.lock()) target->close(h, showType);
    };
    handle->destroyCall = [target] {
        auto& cache = Instance().nativeItemCache;
        auto it = cache.find(target->arg);
        // The comparison protects a newer item made for the same argument after this one was
        // erased.
        if (it != cache.end() && it->second == target) cache.erase(it);
    };
    return handle;
}
