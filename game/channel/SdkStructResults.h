#pragma once
// Result records: the "data" of the SDK's replies, read by field name (SdkStruct::fromJson).
// Every field starts null, 0 or false, so a record read from {} fails every success test.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/channel/SdkStructCommands.h"

namespace SdkStruct {

using IntTable = std::optional<std::vector<std::vector<int32_t>>>;

// One game of a promotion list.
struct JumpInfoData {
    Text index;  // sent back as gameIndex of "/c/jumpOtherGame"
    Text url;    // icon image address
    bool bReceived = false;
    IntTable rewards;  // [item id, count] lines
    SDK_STRUCT_FIELDS;
};

// The content of a native advertisement.
struct NativeData {
    Text url;
    Text desc;
    Text title;
    Text targetTitle;
    Text adSource;
    SDK_STRUCT_FIELDS;
};

struct R_channelInfoResult {
    bool isAbout = false;
    bool isThirdExit = false;
    bool isShareEnabled = false;
    bool isPayEnabled = false;
    bool isMavMoreGame = false;
    bool isUseSdkRank = false;
    bool isWebView = false;
    bool isShowUrlAdIcon = false;
    bool isSupportRecordShare = false;
    bool isSupportInstallShortcut = false;
    bool isSupportFindMinigames = false;
    bool isSupportRecommendationBtn = false;
    bool is4399Watermark = false;
    bool isJumpLeisureEnabled = false;
    bool isSupportFollowOfficialAccount = false;
    bool isSupportFavoriteGuide = false;
    bool isShowAgeLevelInfo = false;
    bool isSupportVibrate = false;
    bool isSupportHeadlineImRank = false;
    bool isSupportLaunchReward = false;
    bool isSupportUserCloudStorage = false;
    Text ageLevelInfo;
    Text appName;
    Text findMinigamesImageUrl;
    Text uuid;
    Text channelUserId;
    Text tezInfo;  // the remote configuration as JSON text
    std::optional<std::vector<JumpInfoData>> jumpInfo;
    SDK_STRUCT_FIELDS;
};

struct R_getBaseChannelInfoResult {
    Text gameName;
    Text gameLanguage;
    Text channelName;
    Text appName;
    bool isShowLicenceInfo = false;
    Text licenceInfo;
    bool isShowAgeLevelInfo = false;
    Text ageLevelInfo;
    bool isStartGameByTouch = false;
    SDK_STRUCT_FIELDS;
};

struct R_tezInfoResult {
    Text tezInfo;
    SDK_STRUCT_FIELDS;
};

struct R_recorderGameVideoResult {
    int32_t code = 0;
    SDK_STRUCT_FIELDS;
};

struct R_shareGameVideoResult {
    int32_t code = 0;
    Text msg;
    Text userData;
    SDK_STRUCT_FIELDS;
};

// code 1 or 2 is success.
struct R_installShortcutResult {
    Text userData;
    Text msg;
    int32_t code = 0;
    SDK_STRUCT_FIELDS;
};

// state 1: shortcuts can be installed.
struct R_getShortcutStateResult {
    int32_t code = 0;
    int32_t state = 0;
    bool bHasPrompt = false;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct R_openAdvResult {
    int32_t code = 0;
    Text userData;
    Text msg;
    Text advId;
    int32_t actualShowCount = 0;
    SDK_STRUCT_FIELDS;
};

struct R_openNativeAdvResult {
    int32_t code = 0;
    Text userData;
    Text msg;
    std::optional<NativeData> nativeData;
    SDK_STRUCT_FIELDS;
};

struct R_clickNativeAdvResult {
    SDK_STRUCT_FIELDS;
};

struct R_clickAdvResult {
    int32_t code = 0;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct R_shareResult {
    int32_t code = 0;
    Text msg;
    Text userData;
    SDK_STRUCT_FIELDS;
};

// The promotion list of the asked type.
struct R_openJumpGame {
    int32_t code = 0;
    std::optional<std::vector<JumpInfoData>> jumpInfo;
    Text type;
    Text msg;
    SDK_STRUCT_FIELDS;
};

struct R_jumpOtherGameNormal {
    int32_t code = 0;
    engine::Json userData;
    Text msg;
    SDK_STRUCT_FIELDS;
};

struct R_jumpOtherGameReward {
    int32_t code = 0;
    engine::Json userData;
    IntTable rewards;
    Text msg;
    SDK_STRUCT_FIELDS;
};

struct R_openPay {
    int32_t code = 0;
    Text msg;
    Text userData;
    Text payId;
    SDK_STRUCT_FIELDS;
};

// A purchase the channel reports on its own.
struct R_PrePayResult {
    int32_t code = 0;
    Text userData;
    Text msg;
    Text payId;
    SDK_STRUCT_FIELDS;
};

struct R_SetHeadlineIMRankDataResult {
    int32_t code = 0;
    Text userData;
    Text msg;
    SDK_STRUCT_FIELDS;
};

struct R_GetHeadlineIMRankDataResult {
    int32_t code = 0;
    Text userData;
    Text msg;
    SDK_STRUCT_FIELDS;
};

struct R_AddGameToMyFavoriteResult {
    int32_t code = 0;
    Text userData;
    Text msg;
    SDK_STRUCT_FIELDS;
};

struct R_LaunchRewardResult {
    int32_t code = 0;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct R_SetUserCloudStorageDataResult {
    int32_t code = 0;
    Text userData;
    Text msg;
    SDK_STRUCT_FIELDS;
};

// data: the stored save text.
struct R_GetUserCloudStorageDataResult {
    int32_t code = 0;
    Text userData;
    Text msg;
    Text data;
    SDK_STRUCT_FIELDS;
};

// result: the number of successful share invitations.
struct R_QueryShareResult {
    int32_t code = 0;
    int32_t result = 0;
    Text msg;
    SDK_STRUCT_FIELDS;
};

struct R_ReportEventToThirdResult {
    int32_t code = 0;
    Text msg;
    Text userData;
    Text sdk;
    SDK_STRUCT_FIELDS;
};

struct R_SetClipboardDataResult {
    int32_t code = 0;
    Text msg;
    Text clipboardData;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct R_checkDebugWhiteUserResult {
    int32_t code = 0;
    Text msg;
    bool isWhiteUser = false;
    SDK_STRUCT_FIELDS;
};

}  // namespace SdkStruct
