#pragma once
// The native item of one argument: it loads native data through the channel, shares the
// loaded advertisement among every handle of its argument, counts its show time and
// shows, and decides when to reload. Callers of a load under way wait in
// loadingActionList and are answered first to last when it ends; a failed load answers
// with its error, and later callers get the stored error until a load succeeds. No
// reload starts while a game-drawn handle shows the advertisement.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/MavAdvNativeAd.h"
#include "sdk/ads/MavAdvReload.h"

class MavAdvGameNativeAd;

class MavNativeItem : public MavAdvReloadState, public std::enable_shared_from_this<MavNativeItem> {
public:
    static inline const std::string TAG = "bannerAd/MavNativeItem";

    // Reads the settings, then Init(arg) on the channel side.
    MavNativeItem(std::string arg, std::shared_ptr<MavChannelNativeAd> channel);

    bool isShowing() const;
    void performSecond() { MavAdvReloadState::performSecond(isShowing()); }
    bool allowLoad() const;

    // callback may be null (the automatic reload).
    void load(MavAdvNativeLoadCallback callback);
    void show(const std::shared_ptr<MavAdvGameNativeAd>& handle, MavAdvNativeAdShowType showType);
    void click();
    void close(const std::shared_ptr<MavAdvGameNativeAd>& handle, MavAdvNativeAdShowType showType);

    // ---- state, in the order of the item's fields ----
    std::string arg;
    std::shared_ptr<MavChannelNativeAd> channelAd;
    std::optional<MavError> err;
    bool isLoading = false;
    std::optional<MavAdvNativeData> inUseData;
    std::vector<MavAdvNativeLoadCallback> loadingActionList;
    // Handles showing the advertisement; a handle that no longer exists shows nothing.
    std::vector<std::weak_ptr<MavAdvGameNativeAd>> sdkShowNativeAdList;
    std::vector<std::weak_ptr<MavAdvGameNativeAd>> gameShowNativeAdList;

private:
    using HandleList = std::vector<std::weak_ptr<MavAdvGameNativeAd>>;
    HandleList& listOf(MavAdvNativeAdShowType showType);
    static bool anyAlive(const HandleList& list);
    void channelLoad();
    void onLoaded(const std::shared_ptr<MavAdvLoadTurn>& turn, const MavAdvNativeData* data, const MavError* error);

    std::shared_ptr<MavAdvLoadTurn> load_;
};
