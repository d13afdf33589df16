#pragma once
// The remote-configuration record: process-wide values that the channel and the remote
// configuration may change without a new build. Every field starts from its built-in
// default; the channel services overwrite fields by name (fieldList / setByName), and the
// developer menu lists them (toJson). Switches `b_...` count as on only when equal to 1
// (except b_banner_in_guide and b_inst_in_guide: on when not 0); capabilities `is...` are
// set from the channel information.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"

namespace db {

namespace tez_detail {
using IntList = std::vector<int32_t>;
inline IntList rep(int n, int32_t v) { return IntList(static_cast<size_t>(n), v); }
// 23 times 100, then 0.
inline IntList videoRatios() {
    IntList l = rep(23, 100);
    l.push_back(0);
    return l;
}
}  // namespace tez_detail

// X(type, name, default) for every field, in declaration order.
#define DB_TEZ_DB_FIELDS(X) \
    X(IntList, ad_interstitial_switchs, (IntList{})) \
    X(IntList, ad_interstitial_ratios, tez_detail::rep(51, 100)) \
    X(IntList, ad_banner_switchs, (IntList{})) \
    X(IntList, ad_banner_ratios, tez_detail::rep(51, 100)) \
    X(IntList, ad_banner_go_switchs, (IntList{})) \
    X(IntList, ad_custom_switchs, (IntList{})) \
    X(IntList, ad_custom_ad_ratios, tez_detail::rep(51, 100)) \
    X(IntList, ad_embedded_ratios, (IntList{})) \
    X(IntList, ad_video_ratios, tez_detail::videoRatios()) \
    X(IntList, ad_video_cds, tez_detail::rep(21, 0)) \
    X(IntList, ad_video_counts, tez_detail::rep(21, 0)) \
    X(float, ad_inst_cd, 0.5f) \
    X(int32_t, ad_banner_refresh_cd, 10) \
    X(int32_t, ad_btn_mode, 0) \
    X(int32_t, b_inst_or_banner, 0) \
    X(int32_t, native_insert_mode, 1) \
    X(int32_t, b_banner_in_guide, 0) \
    X(int32_t, b_inst_in_guide, 0) \
    X(IntList, some_function, tez_detail::rep(10, 0)) \
    X(int32_t, b_open_statics_item, 0) \
    X(int32_t, pop_review_ratio, 0) \
    X(std::string, url_notice, std::string()) \
    X(int32_t, b_open_follow, 0) \
    X(IntList, gold_rain_ratios, tez_detail::rep(2, 0)) \
    X(int32_t, gold_rain_count, 10) \
    X(int32_t, gold_rain_cd, 10) \
    X(IntList, share_mode, tez_detail::rep(9, 0)) \
    X(int32_t, share_close_delta_time, 0) \
    X(int32_t, isItemGetShareFirst, 0) \
    X(IntList, game_res_version, (IntList{0, 1})) \
    X(IntList, activity_list, (IntList{8, 7, 1, 2, 3, 4, 6})) \
    X(IntList, activity_list_version2, (IntList{8, 7, 1, 2, 3, 4, 6})) \
    X(int32_t, new_year, 0) \
    X(IntList, alert_weights_main, tez_detail::rep(9, 100)) \
    X(IntList, alert_cds_main, tez_detail::rep(9, 60)) \
    X(IntList, alert_orders_main, (IntList{1, 2, 3, 4, 5, 6, 7, 8, 9})) \
    X(IntList, alert_weights_item, (IntList{0})) \
    X(IntList, alert_cds_item, (IntList{60})) \
    X(IntList, alert_orders_item, (IntList{1})) \
    X(IntList, alert_weights_warp, (IntList{100})) \
    X(IntList, alert_cds_warp, (IntList{60})) \
    X(IntList, alert_orders_warp, (IntList{1})) \
    X(IntList, class_adv_count, tez_detail::rep(3, 0)) \
    X(int32_t, class_unlock_dialog_ratio, 100) \
    X(int32_t, video_share_mode, 0) \
    X(int32_t, video_share_delay_time, 0) \
    X(int32_t, video_ad_close_button, 0) \
    X(int32_t, video_ad_close_delay, 0) \
    X(int32_t, check_mode, 0) \
    X(IntList, video_tag_switchs, tez_detail::rep(9, 100)) \
    X(IntList, video_touch_range_modes, tez_detail::rep(8, 0)) \
    X(IntList, video_close_alerp_switchs, tez_detail::rep(6, 0)) \
    X(int32_t, video_failed_retry_mode, 0) \
    X(IntList, jump_single_switchs, (IntList{0})) \
    X(IntList, jump_banner_switchs, (IntList{0})) \
    X(IntList, jump_left_switchs, (IntList{0})) \
    X(int32_t, douyin_follow_switch, 0) \
    X(int32_t, ad_flag_style, 0) \
    X(int32_t, b_defaultUnlock, 0) \
    X(std::string, s_kefu_text, std::string()) \
    X(int32_t, ad_h5, 0) \
    X(bool, isThirdExit, false) \
    X(bool, isAbout, false) \
    X(bool, isShareEnabled, false) \
    X(bool, isPayEnabled, true) \
    X(bool, isMavMoreGame, false) \
    X(bool, isUseSdkRank, false) \
    X(bool, isWebView, false) \
    X(bool, isShowUrlAdIcon, false) \
    X(bool, isSupportRecordShare, false) \
    X(bool, isSupportInstallShortcut, false) \
    X(bool, isSupportFindMinigames, false) \
    X(bool, isSupportRecommendationBtn, false) \
    X(bool, is4399Watermark, false) \
    X(bool, isJumpLeisureEnabled, false) \
    X(bool, isSupportFollowOfficialAccount, false) \
    X(bool, isSupportFavoriteGuide, false) \
    X(bool, isShowAgeLevelInfo, false) \
    X(std::string, ageLevelInfo, std::string()) \
    X(bool, isSupportVibrate, false) \
    X(bool, isSupportHeadlineImRank, false) \
    X(bool, isSupportLaunchReward, false) \
    X(bool, isSupportUserCloudStorage, false) \
    X(int32_t, b_advanced_setting, 0) \
    X(int32_t, b_auto_alert_advanced_setting, 0) \
    X(int32_t, b_qq_privacy_btn_text, 0) \
    X(int32_t, b_click_setting_show_debug, 0) \
    X(int32_t, b_only_show_ad_btn, 0) \
    X(int32_t, b_custom_use_cloud_storage, 1) \
    X(int32_t, b_invaite_reward, 0) \
    X(int32_t, b_loading_show_fight, 0) \
    X(int32_t, b_open_three_ratio_reward, 1) \
    X(int32_t, b_open_ad_fist_free_reward, 1) \
    X(IntList, custom_auto_pop_int_info, (IntList{0, 10, 10})) \
    X(int32_t, b_auto_pop_main_role_carry_speed_ad, 1)

struct tez_db {
    using IntList = tez_detail::IntList;

#define DB_TEZ_DECLARE(T, name, dflt) static inline T name = dflt;
    DB_TEZ_DB_FIELDS(DB_TEZ_DECLARE)
#undef DB_TEZ_DECLARE

    // Every field by name and type; the object pointer of the descriptions is not used.
    static const engine::FieldList& fieldList();
    // Sets the named field from a JSON value of its type; false for an unknown name or a
    // value that does not fit (the field keeps its value).
    static bool setByName(const std::string& name, const engine::Json& value);
    // The named field's current value; null for an unknown name.
    static engine::Json get(const std::string& name);
    // Every field and its current value (the listing in declaration order is fieldList()).
    static engine::Json toJson();
    // Back to the built-in defaults.
    static void reset();
};

}  // namespace db
