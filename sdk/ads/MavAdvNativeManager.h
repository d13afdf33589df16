#pragma once
// Native advertisements for the channel modules. A module supplies its channel class T
// (a MavChannelNativeAd) and asks CreateNativeAd<T>(arg, type, showType) for handles;
// every handle of one argument shares that argument's MavNativeItem. Once a second each
// item counts its time and, with "i_sdk_native_autoRefresh_mode" 1, reloads when it may.
#include <map>
#include <memory>
#include <string>

#include "sdk/ads/MavAdvGameNativeAd.h"
#include "sdk/ads/MavNativeItem.h"
#include "sdk/core/MavSingleton.h"
#include "sdk/core/MavTimer.h"

class MavAdvNativeManager : public MavSingleton<MavAdvNativeManager> {
public:
    static inline const std::string TAG = "nativeAd/MavAdvNativeManager";

    ~MavAdvNativeManager() override;

    template <class T>
    static std::shared_ptr<MavAdvNativeAd> CreateNativeAd(const std::string& arg, MavAdvEnum::AdvType type,
                                                          MavAdvNativeAdShowType showType) {
        MavAdvNativeManager& m = Instance();
        std::shared_ptr<MavNativeItem> target = m.item(arg);
        if (!target) {
            target = std::make_shared<MavNativeItem>(arg, std::make_shared<T>());
            m.nativeItemCache[arg] = target;
        }
        return bind(target, type, showType);
    }

    // "i_sdk_native_autoRefresh_mode" is 1.
    static bool isAutoRefresh();

    // The item of an argument, null when there is none.
    std::shared_ptr<MavNativeItem> item(const std::string& arg) const;

    // Argument -> item.
    std::map<std::string, std::shared_ptr<MavNativeItem>> nativeItemCache;

protected:
    void Init() override;

private:
    static std::shared_ptr<MavAdvNativeAd> bind(const std::shared_ptr<MavNativeItem>& target,
                                                MavAdvEnum::AdvType type, MavAdvNativeAdShowType showType);
    void tick();

    std::shared_ptr<MavTimer> loop_;
};
