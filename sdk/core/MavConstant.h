/*
 * Holds compile-time values only, with no state, no code to run and no order of calls. The outer
 * struct carries integers and texts about advertisements; the nested one carries message names,
 * followed by a table that repeats them so that code can walk over the whole set. The members are
 * static constexpr and so implicitly inline since C++17: including the header from many sources
 * still gives one object per constant. The texts are plain C strings, so == between two of them
 * compares addresses; compare through std::string, std::string_view or strcmp instead.
 */
#pragma once
// Constants of the SDK: advertisement states, codes, weights and messages, and the names
// of the commands from the game ("/c/..."), the replies to it and the SDK's internal events
// ("/sdk/..."), spelled as the protocol spells them.
#include <array>

struct MavConstant {
    // Preload states start at 1, so a zero-initialised int matches none of the three. They are
    // plain ints, so the compiler accepts a mix-up with the result codes: READY and SUCCESS are
    // both 1.
    static constexpr int ADV_PRELOAD_STATE_READY = 1;
    static constexpr int ADV_PRELOAD_STATE_LOADING = 2;
    static constexpr int ADV_PRELOAD_STATE_NOAD = 3;
    // SUCCESS is 1 and FAILED is 0, which reads like a bool, but OBSOLETE is 2: a bare truth test
    // would count it along with success. Compare with the named code.
    static constexpr int ADV_RESULT_CODE_SUCCESS = 1;
    static constexpr int ADV_RESULT_CODE_FAILED = 0;
    static constexpr int ADV_RESULT_CODE_OBSOLETE = 2;
    // The weights are ordered 0 < 1 < 100; keep that order when changing a number. For scale, one
    // MUST weight equals the sum of a hundred RANDOM weights.
    static constexpr int ADV_MUST_DEFAULT_WEIGHT = 100;
    static constexpr int ADV_RANDOM_DEFAULT_WEIGHT = 1;
    static constexpr int ADV_DISABLE_DEFAULT_WEIGHT = 0;
    // Reads "oops, the ad has wandered off". The Chinese texts are narrow literals, so the bytes
    // they hold depend on the encoding this file is saved and compiled in.
    static constexpr const char* ADV_RESULT_MSG_FAILED = "哎呀,广告走丢啦";
    static constexpr const char* ADV_RESULT_MSG_SUCCESS = "展示广告成功";
    // The native pair speaks of loading ad data ("loaded" and "failed to load"), while the success
    // text above speaks of showing an ad.
    static constexpr const char* ADV_NATIVE_RESULT_MSG_SUCCESS = "加载原生广告数据成功";
    static constexpr const char* ADV_NATIVE_RESULT_MSG_FAIL = "加载原生广告数据失败";
    // Reads "the video did not finish playing": playback was cut short, which differs from no ad
    // being found.
    static constexpr const char* ADV_VIDEO_PLAY_FAIL_MSG = "视频未播放完成";
    // "Ad clicked" and "ad closed" name an event; ADV_CLICK_SUCCESS and ADV_CLOSE_SUCCESS below
    // state that the click or the close succeeded.
    static constexpr const char* ADV_RESULT_MSG_CLICK = "点击广告";
    static constexpr const char* ADV_RESULT_MSG_CLOSE = "关闭广告";
    // Reads "native ad data is void", wording that matches the OBSOLETE code rather than FAILED.
    static constexpr const char* ADV_NATIVE_OBSOLETE_MSG = "原生广告数据作废";
    // "advSlot not found!" against "advSlot has no ad running!" on the next line: the first says
    // the lookup failed, the second that the slot is idle.
    static constexpr const char* ADV_SLOT_NOT_FOUND = "advSlot未找到!";
    static constexpr const char* ADV_SLOT_NOT_EXECUTING = "advSlot没有广告执行!";
    static constexpr const char* ADV_CLICK_SUCCESS = "点击成功";
    static constexpr const char* ADV_CLOSE_SUCCESS = "关闭成功";
    static constexpr const char* ADV_CLOSE_FAILED = "关闭失败";
    // Three texts for nothing to act on, at different levels: this ad type has no ad on display,
    // the ad object was not found, the ad is not shown.
    static constexpr const char* ADV_TYPE_NO_ADV_SHOWING = "此广告类型没有广告展示";
    static constexpr const char* ADV_OBJECT_NOT_FOUND = "广告对象未找到";
    static constexpr const char* ADV_NOT_SHOW = "广告未展示";
    // Says that the ad object does not exist yet because initialisation is still under way.
    // ADV_SDK_IS_NOT_INIT below also covers an initialisation that failed.
    static constexpr const char* ADV_REQUEST_BEFORE_ADV_OBJECT_INIT = "广告对象还未创建，初始化还未完成,无法展示广告";
    // Reads "ad is loading, display skipped": the wording says the request was dropped, not
    // queued.
    static constexpr const char* ADV_IS_LOADING = "广告加载中,跳过展示";
    static constexpr const char* ADV_SDK_IS_NOT_INIT = "sdk未初始化，或初始化失败";

    // A new name must be added here and to the table at the end, with the table's size raised from
    // 78. Too small a size fails to compile, but a size raised without its entry leaves a null
    // pointer at the end of the array, which a loop over it would then read as a string.
    struct MavCmd {
        static constexpr const char* CMD_GETBASECHANNELINFO = "/c/getBaseChannelInfo";
        // Identifier and text differ here: SERVERSION carries "/c/setVersion". When tracing a
        // message, search for the text as well as the identifier.
        static constexpr const char* CMD_SERVERSION = "/c/setVersion";
        static constexpr const char* CMD_EXITGAME = "/c/exitGame";
        static constexpr const char* CMD_USE_CDKEY = "/c/useCdkey";
        static constexpr const char* CMD_OPEN_ADV = "/c/openAdv";
        static constexpr const char* CMD_CLOSE_ADV = "/c/closeAdv";
        static constexpr const char* CMD_CLOSE_NATIVE_ADV = "/c/closeNativeAdv";
        static constexpr const char* CMD_CLICK_NATIVE_ADV = "/c/clickNativeAdv";
        static constexpr const char* CMD_OPEN_PAY = "/c/openPay";
        static constexpr const char* CMD_POST_VASTREL = "/c/postVastrel";
        static constexpr const char* CMD_GET_ADV_STATE = "/c/getAdvState";
        static constexpr const char* CMD_RECORDER_GAME_VIDEO = "/c/recorderGameVideo";
        static constexpr const char* CMD_OPEN_SHARE = "/c/openShare";
        static constexpr const char* CMD_SHARE_GAME_VIDEO = "/c/shareGameVideo";
        static constexpr const char* CMD_USER_LOGIN = "/c/userLogin";
        static constexpr const char* CMD_USER_IS_LOGIN = "/c/userIsLogin";
        static constexpr const char* CMD_PHONE_VIBRATE = "/c/phoneVibrate";
        static constexpr const char* CMD_SDK_ON_GAME_START = "/sdk/onGameStart";
        static constexpr const char* CMD_SDK_ON_GAME_PAUSE = "/sdk/onGamePause";
        static constexpr const char* CMD_SDK_ON_GAME_RESUME = "/sdk/onGameResume";
        // These two texts use underscores where the neighbouring names use camel case. The text is
        // the key, so the spelling matters.
        static constexpr const char* CMD_SDK_TEZ_WILL_CHANGE = "/sdk/tez_will_change";
        static constexpr const char* CMD_SDK_TEZ_DID_CHANGE = "/sdk/tez_did_change";
        static constexpr const char* CMD_FOLLOW_OFFICIAL_ACCOUNT = "/c/followOfficialAccount";
        static constexpr const char* CMD_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE = "/c/getFollowOfficialAccountState";
        static constexpr const char* CMD_GET_SHORTCUT_STATE = "/c/getShortcutState";
        static constexpr const char* CMD_INSTALL_SHORTCUT = "/c/installShortcut";
        // The text says "UserCloudStorage" where the identifier drops "USER"; the setter and both
        // replies follow the same pattern.
        static constexpr const char* CMD_GET_CLOUD_STORAGE = "/c/getUserCloudStorage";
        static constexpr const char* CMD_SET_CLOUD_STORAGE = "/c/setUserCloudStorage";
        static constexpr const char* CMD_CHECK_TIME_CHANGE = "/c/checkTimeChange";
        static constexpr const char* CMD_SHOW_PRIVACY = "/c/showPrivacy";
        static constexpr const char* CMD_OPEN_ADVANCED_SETTING = "/c/openAdvancedSetting";
        static constexpr const char* CMD_CONTENT_SECURITY_CHECK = "/c/contentSecurityCheck";
        // The identifier's prefix does not tell the message's kind, the text does: this CMD_SDK_
        // name is a "/c/" message, while CMD_CHECK_LAUNCH_REWARD below is a "/sdk/" one.
        static constexpr const char* CMD_SDK_SECURITY_CHECK_STATUS = "/c/securityCheckStatus";
        static constexpr const char* CMD_GET_HEADLINE_IMRANK_DATA = "/c/getHeadlineIMRankData";
        static constexpr const char* CMD_SET_HEADLINE_IMRANK_DATA = "/c/setHeadlineIMRankData";
        static constexpr const char* CMD_SDK_COMMONEVENT_ID_POST = "/sdk/commonEventIdPost";
        static constexpr const char* CMD_SDK_LEVELCOMPLETEEVENT_ID_POST = "/sdk/levelCompleteEventIdPost";
        // The HEADLINE pair and the WEIXIN pair below share their endings but have different
        // texts, so they are separate events.
        static constexpr const char* CMD_HEADLINE_BUYQUANTITY_PLAY_VIDEOAD = "/sdk/headlineBuyQuantityPlayVideoAd";
        static constexpr const char* CMD_HEADLINE_BUYQUANTITY_PAY_SUCCESS = "/sdk/headlineBuyQuantityPaySuccess";
        static constexpr const char* CMD_ADV_OBJECT_REPORT_MESSAGE = "/sdk/advObjectReportMessage";
        static constexpr const char* CMD_WEIXIN_BUYQUANTITY_PLAY_VIDEOAD = "/sdk/weixinBuyQuantityPlayVideoAd";
        static constexpr const char* CMD_WEIXIN_BUYQUANTITY_PAY_SUCCESS = "/sdk/weixinBuyQuantityPaySuccess";
        static constexpr const char* CMD_CHECK_LAUNCH_REWARD = "/sdk/checkLaunchReward";
        static constexpr const char* CMD_NAVIGATE_LAUNCH_REWARD_SCENE = "/c/navigateLaunchRewardScene";
        // Ends in "Result" although the identifier starts with CMD_, so neither prefix alone
        // gathers all the result messages.
        static constexpr const char* CMD_LAUNCH_REWARD_RESULT = "/c/launchRewardResult";
        static constexpr const char* RECMD_GETBASECHANNELINFO_RESULT = "/c/getBaseChannelInfoResult";
        // This name and the tezInfo one below have no command of the same stem in the table,
        // unlike getBaseChannelInfoResult above.
        static constexpr const char* RECMD_CHANNELINFO_RESULT = "/c/channelInfoResult";
        static constexpr const char* RECMD_TEZINFO_RESULT = "/c/tezInfoResult";
        static constexpr const char* RECMD_OPENADV_RESULT = "/c/openAdvResult";
        // A reply's name cannot be built by appending "Result" to the command: "/c/openPay" would
        // give "/c/openPayResult", but the text is "/c/payResult". The same goes for
        // "/c/openShare" and "/c/shareResult". Use the constants.
        static constexpr const char* RECMD_OPENPAY_RESULT = "/c/payResult";
        static constexpr const char* RECMD_RECORDERGAMEVIDEO_RESULT = "/c/recorderGameVideoResult";
        // SAHRE is part of the identifier and is used again in the table, so a rename must change
        // both; the text itself says "share".
        static constexpr const char* RECMD_SAHREGAMEVIDEO_RESULT = "/c/shareGameVideoResult";
        static constexpr const char* RECMD_REWARDADV_RESULT = "/c/rewardAdvResult";
        static constexpr const char* RECMD_CLICKADV_RESULT = "/c/clickAdvResult";
        static constexpr const char* RECMD_CLOSEADV_RESULT = "/c/closeAdvResult";
        // The native close and click replies below have commands of the same stem; this one has
        // none in the table.
        static constexpr const char* RECMD_OPENNATIVEADV_RESULT = "/c/openNativeAdvResult";
        static constexpr const char* RECMD_CLOSENATIVEADV_RESULT = "/c/closeNativeAdvResult";
        static constexpr const char* RECMD_CLICKNATIVEADV_RESULT = "/c/clickNativeAdvResult";
        static constexpr const char* RECMD_CLOSEALLADVBYTYPE_RESULT = "/c/closeAllAdvByTypeResult";
        static constexpr const char* RECMD_SHARE_RESULT = "/c/shareResult";
        static constexpr const char* RECMD_USERLOGIN_RESULT = "/c/userLoginResult";
        static constexpr const char* RECMD_USERISLOGIN_RESULT = "/c/userIsLoginResult";
        static constexpr const char* RECMD_FOLLOWOFFICIALACCOUNT_RESULT = "/c/followOfficialAccountResult";
        static constexpr const char* RECMD_GETFOLLOWOFFICIALACCOUNTSTATE_RESULT = "/c/getFollowOfficialAccountStateResult";
        // Pairs with "/c/getShortcutState" despite INSTALLSHORTCUT in the identifier; the reply of
        // "/c/installShortcut" is the next constant.
        static constexpr const char* RECMD_GET_INSTALLSHORTCUT_STATE_RESULT = "/c/getShortcutStateResult";
        static constexpr const char* RECMD_INSTALLSHORTCUT_RESULT = "/c/installShortcutResult";
        static constexpr const char* RECMD_PHONEVIBRATE_RESULT = "/c/phoneVibrateResult";
        static constexpr const char* RECMD_POSTVASTREL_RESULT = "/c/postVastrelResult";
        static constexpr const char* RECMD_GETADVSTATE_RESULT = "/c/getAdvStateResult";
        static constexpr const char* RECMD_GET_CLOUD_STORAGE_RESULT = "/c/getUserCloudStorageResult";
        static constexpr const char* RECMD_SET_CLOUD_STORAGE_RESULT = "/c/setUserCloudStorageResult";
        // The identifier lacks the _RESULT ending, but the text has it, which sets it apart from
        // CMD_CHECK_TIME_CHANGE.
        static constexpr const char* RECMD_CHECK_TIME_CHANGE = "/c/checkTimeChangeResult";
        // Has neither a "Result" ending nor a command of the same stem.
        static constexpr const char* RECMD_LIFECYCLE = "/c/lifeCycle";
        static constexpr const char* RECMD_SHOW_PRIVACY_RESULT = "/c/showPrivacyResult";
        static constexpr const char* RECMD_CONTENT_SECURITY_CHECK_RESULT = "c/contentSecurityCheckResult";
        static constexpr const char* RECMD_CHECK_DEBUG_WHITE_USER_RESULT = "/c/checkDebugWhiteUserResult";
        // These last two are results as well, though named CMD_; a search for RECMD_ alone misses
        // them.
        static constexpr const char* CMD_GET_HEADLINE_IMRANK_DATA_RESULT = "/c/getHeadlineIMRankDataResult";
        static constexpr const char* CMD_SET_HEADLINE_IMRANK_DATA_RESULT = "/c/setHeadlineIMRankDataResult";

        // Every name above, in table order.
        static constexpr std::array<const char*, 78> all = {
            CMD_GETBASECHANNELINFO, CMD_SERVERSION, CMD_EXITGAME,
            CMD_USE_CDKEY, CMD_OPEN_ADV, CMD_CLOSE_ADV,
            CMD_CLOSE_NATIVE_ADV, CMD_CLICK_NATIVE_ADV, CMD_OPEN_PAY,
            CMD_POST_VASTREL, CMD_GET_ADV_STATE, CMD_RECORDER_GAME_VIDEO,
            CMD_OPEN_SHARE, CMD_SHARE_GAME_VIDEO, CMD_USER_LOGIN,
            CMD_USER_IS_LOGIN, CMD_PHONE_VIBRATE, CMD_SDK_ON_GAME_START,
            CMD_SDK_ON_GAME_PAUSE, CMD_SDK_ON_GAME_RESUME, CMD_SDK_TEZ_WILL_CHANGE,
            CMD_SDK_TEZ_DID_CHANGE, CMD_FOLLOW_OFFICIAL_ACCOUNT, CMD_GET_FOLLOW_OFFICIAL_ACCOUNT_STATE,
            CMD_GET_SHORTCUT_STATE, CMD_INSTALL_SHORTCUT, CMD_GET_CLOUD_STORAGE,
            CMD_SET_CLOUD_STORAGE, CMD_CHECK_TIME_CHANGE, CMD_SHOW_PRIVACY,
            CMD_OPEN_ADVANCED_SETTING, CMD_CONTENT_SECURITY_CHECK, CMD_SDK_SECURITY_CHECK_STATUS,
            CMD_GET_HEADLINE_IMRANK_DATA, CMD_SET_HEADLINE_IMRANK_DATA, CMD_SDK_COMMONEVENT_ID_POST,
            CMD_SDK_LEVELCOMPLETEEVENT_ID_POST, CMD_HEADLINE_BUYQUANTITY_PLAY_VIDEOAD, CMD_HEADLINE_BUYQUANTITY_PAY_SUCCESS,
            CMD_ADV_OBJECT_REPORT_MESSAGE, CMD_WEIXIN_BUYQUANTITY_PLAY_VIDEOAD, CMD_WEIXIN_BUYQUANTITY_PAY_SUCCESS,
            CMD_CHECK_LAUNCH_REWARD, CMD_NAVIGATE_LAUNCH_REWARD_SCENE, CMD_LAUNCH_REWARD_RESULT,
            RECMD_GETBASECHANNELINFO_RESULT, RECMD_CHANNELINFO_RESULT, RECMD_TEZINFO_RESULT,
            RECMD_OPENADV_RESULT, RECMD_OPENPAY_RESULT, RECMD_RECORDERGAMEVIDEO_RESULT,
            RECMD_SAHREGAMEVIDEO_RESULT, RECMD_REWARDADV_RESULT, RECMD_CLICKADV_RESULT,
            RECMD_CLOSEADV_RESULT, RECMD_OPENNATIVEADV_RESULT, RECMD_CLOSENATIVEADV_RESULT,
            RECMD_CLICKNATIVEADV_RESULT, RECMD_CLOSEALLADVBYTYPE_RESULT, RECMD_SHARE_RESULT,
            RECMD_USERLOGIN_RESULT, RECMD_USERISLOGIN_RESULT, RECMD_FOLLOWOFFICIALACCOUNT_RESULT,
            RECMD_GETFOLLOWOFFICIALACCOUNTSTATE_RESULT, RECMD_GET_INSTALLSHORTCUT_STATE_RESULT, RECMD_INSTALLSHORTCUT_RESULT,
            RECMD_PHONEVIBRATE_RESULT, RECMD_POSTVASTREL_RESULT, RECMD_GETADVSTATE_RESULT,
            RECMD_GET_CLOUD_STORAGE_RESULT, RECMD_SET_CLOUD_STORAGE_RESULT, RECMD_CHECK_TIME_CHANGE,
            RECMD_LIFECYCLE, RECMD_SHOW_PRIVACY_RESULT, RECMD_CONTENT_SECURITY_CHECK_RESULT,
            RECMD_CHECK_DEBUG_WHITE_USER_RESULT, CMD_GET_HEADLINE_IMRANK_DATA_RESULT, CMD_SET_HEADLINE_IMRANK_DATA_RESULT,
        };
    };
};
