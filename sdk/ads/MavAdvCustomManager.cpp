/*
 * Answers the shared manager's questions for the custom family, style and automatic reload, from
 * two configuration tables keyed by the item's argument. In both, "*" stands in for arguments
 * without an entry of their own.
 */
#include "sdk/ads/MavAdvCustomManager.h"

#include "sdk/ads/MavAdvStyleJson.h"
#include "sdk/core/MavConfig.h"
#include "sdk/core/MavTools.h"

bool MavAdvCustomManager::IsAutoRefreshByArg(const std::string& arg) {
    const MavJson setting =
        MavAdvStyleJson::objectOrEmpty(MavConfig::GetJsonData("t_sdk_adv_custom_args_auto_refresh_setting"));
    // A listed argument wins even when its value is 0: with {"a": 0, "*": 1}, "a" does not reload
    // by itself and "b" does.
    if (MavTools::GetJsonData(setting, arg)) return MavTools::getIntValue(setting, arg, 0) == 1;
    return MavTools::getIntValue(setting, "*", 0) == 1;
}

MavJson MavAdvCustomManager::channelCustomStyle() {
    return MavAdvStyleJson::objectOrEmpty(MavConfig::GetJsonData("t_sdk_adv_custom_args_style_setting"));
}

customAd::Style MavAdvCustomManager::resolveStyle(const std::string& arg) {
    // The pointers below refer into this local, so it must outlive the read.
    const MavJson styles = channelCustomStyle();
    const MavJson* byArg = MavTools::GetJsonData(styles, arg);
    const MavJson* any = MavTools::GetJsonData(styles, "*");
    MavLog::logInfo(TAG, "this.channelCustomStyle[arg]:" + MavAdvStyleJson::text(byArg));
    MavLog::logInfo(TAG, "this.channelCustomStyle[*]:" + MavAdvStyleJson::text(any));
    customAd::Style style;
    MavAdvStyleJson::read(MavAdvStyleJson::firstObject({byArg, any}), style);
    return style;
}

customAd::Style MavAdvCustomManager::styleOf(const MavCustomItem& item, const MavJson&) const {
    return resolveStyle(item.GetArg());
}

bool MavAdvCustomManager::autoRefresh(const MavCustomItem& item) const { return IsAutoRefreshByArg(item.GetArg()); }
