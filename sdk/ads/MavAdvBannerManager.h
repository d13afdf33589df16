#pragma once
// Banner advertisements for the channel modules. A module supplies its channel class T
// (a MavChannelBannerAd) and asks CreateBannerAd<T>(arg) for handles; every handle of one
// argument shares that argument's MavBannerItem. Once a second each item counts its time
// and, with "i_sdk_banner_autoRefresh_mode" 1, reloads when it may. A show's style comes
// from the request's "layout", else the entry of its tag (or advId), else "*" of
// "t_sdk_adv_banner_tags_style_setting", else the defaults.
#include <string>

#include "sdk/ads/MavAdvBannerAd.h"
#include "sdk/ads/MavAdvStayManager.h"

struct MavAdvBannerFamily {
    using Style = bannerAd::Style;
    using ChannelAd = MavChannelBannerAd;
    using Handle = MavAdvBannerAd;
    static constexpr bool kCloseBack = false;
    static constexpr const char* kManagerTag = "bannerAd/MavAdvBannerManager";
    static constexpr const char* kItemTag = "bannerAd/MavBannerItem";
    static constexpr const char* kHandleTag = "bannerAd/MavAdvBannerNormalAd";
    static constexpr const char* kShowTimeKey = "i_sdk_banner_refresh_intervals";
    static constexpr const char* kShowCountKey = "i_sdk_adv_banner_valid_show_count";
    static constexpr const char* kCdKey = "i_sdk_adv_banner_cd";
};

using MavBannerItem = MavAdvStayItem<MavAdvBannerFamily>;
using MavAdvBannerNormalAd = MavAdvStayNormalAd<MavAdvBannerFamily>;

class MavAdvBannerManager : public MavAdvStayManager<MavAdvBannerFamily, MavAdvBannerManager> {
public:
    template <class T>
    static std::shared_ptr<MavAdvBannerAd> CreateBannerAd(const std::string& arg) {
        return Instance().template bind<T>(arg);
    }

    const std::map<std::string, std::shared_ptr<MavBannerItem>>& bannerItemCache() const { return itemCache; }

    // "i_sdk_banner_autoRefresh_mode" is 1.
    static bool isAutoRefresh();
    // "t_sdk_adv_banner_tags_style_setting", else an empty object.
    static MavJson channelBannerStyle();
    // The style of a show with this request data.
    static bannerAd::Style resolveStyle(const MavJson& data);

protected:
    bannerAd::Style styleOf(const MavBannerItem& item, const MavJson& data) const override;
    bool autoRefresh(const MavBannerItem& item) const override;
};
