/*
 * Turns configuration into the two decisions the shared manager asks of the banner family: the
 * style of a show and whether to reload automatically. Both overrides ignore the item, so the
 * style depends on the request data and the reload switch is the same for every banner.
 */
#include "sdk/ads/MavAdvBannerManager.h"

#include "sdk/ads/MavAdvStyleJson.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavTools.h"

bool MavAdvBannerManager::isAutoRefresh() { return MavConfig::getIntValue("i_sdk_banner_autoRefresh_mode", 0) == 1; }

MavJson MavAdvBannerManager::channelBannerStyle() {
    return MavAdvStyleJson::objectOrEmpty(MavConfig::GetJsonData("t_sdk_adv_banner_tags_style_setting"));
}

bannerAd::Style MavAdvBannerManager::resolveStyle(const MavJson& data) {
    std::string key = MavTools::getStringValue(data, "tag").value_or("");
    // An empty tag counts as missing: tag "" with advId "a1" looks up "a1".
    if (key.empty()) key = MavTools::getStringValue(data, "advId").value_or("");
    // Keep this local until the style is read, as the entry pointers below refer into it.
    const MavJson styles = channelBannerStyle();
    const MavJson* layout = MavTools::GetJsonData(data, "layout");
    const MavJson* byTag = MavTools::GetJsonData(styles, key);
    const MavJson* any = MavTools::GetJsonData(styles, "*");
    MavLog::logInfo(TAG, "data.layout:" + MavAdvStyleJson::text(layout));
    MavLog::logInfo(TAG, "this.channelBannerStyle[tag]:" + MavAdvStyleJson::text(byTag));
    MavLog::logInfo(TAG, "this.channelBannerStyle[*]:" + MavAdvStyleJson::text(any));
    bannerAd::Style style;
    MavAdvStyleJson::read(MavAdvStyleJson::firstObject({layout, byTag, any}), style);
    return style;
}

bannerAd::Style MavAdvBannerManager::styleOf(const MavBannerItem&, const MavJson& data) const {
    return resolveStyle(data);
}

bool MavAdvBannerManager::autoRefresh(const MavBannerItem&) const { return isAutoRefresh(); }
