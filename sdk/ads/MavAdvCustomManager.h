#pragma once
// Custom advertisements for the channel modules, the twin of MavAdvBannerManager: handles
// from CreateCustomAd<T>(arg) share the argument's MavCustomItem. Automatic reload goes by
// argument ("t_sdk_adv_custom_args_auto_refresh_setting": the argument's entry, else
// "*"), a show's style is the argument's entry, else "*", of
// "t_sdk_adv_custom_args_style_setting" (the request's "layout" is not read), and the
// channel reports closes from its side, which end the show of the item and the handle.
#include <string>

#include "sdk/ads/MavAdvCustomAd.h"
#include "sdk/ads/MavAdvStayManager.h"

struct MavAdvCustomFamily {
    using Style = customAd::Style;
    using ChannelAd = MavChannelCustomAd;
    using Handle = MavAdvCustomAd;
    static constexpr bool kCloseBack = true;
    static constexpr const char* kManagerTag = "customAd/MavAdvCustomManager";
    static constexpr const char* kItemTag = "customAd/MavCustomItem";
    static constexpr const char* kHandleTag = "customAd/MavAdvCustomNormalAd";
    static constexpr const char* kShowTimeKey = "i_sdk_custom_refresh_intervals";
    static constexpr const char* kShowCountKey = "i_sdk_adv_custom_valid_show_count";
    static constexpr const char* kCdKey = "i_sdk_adv_custom_cd";
};

using MavCustomItem = MavAdvStayItem<MavAdvCustomFamily>;
using MavAdvCustomNormalAd = MavAdvStayNormalAd<MavAdvCustomFamily>;

class MavAdvCustomManager : public MavAdvStayManager<MavAdvCustomFamily, MavAdvCustomManager> {
public:
    template <class T>
    static std::shared_ptr<MavAdvCustomAd> CreateCustomAd(const std::string& arg) {
        return Instance().template bind<T>(arg);
    }

    const std::map<std::string, std::shared_ptr<MavCustomItem>>& customItemCache() const { return itemCache; }

    // The argument's integer in "t_sdk_adv_custom_args_auto_refresh_setting" is 1; for an
    // argument not listed, that of "*" (default 0).
    static bool IsAutoRefreshByArg(const std::string& arg);
    // "t_sdk_adv_custom_args_style_setting", else an empty object.
    static MavJson channelCustomStyle();
    // The style of a show of this argument.
    static customAd::Style resolveStyle(const std::string& arg);

protected:
    customAd::Style styleOf(const MavCustomItem& item, const MavJson& data) const override;
    bool autoRefresh(const MavCustomItem& item) const override;
};
