#pragma once
// Command records: the "data" of the commands the game sends to the SDK. Plain records
// whose fields start null, 0 or false; written as JSON in the declared field order (the
// wire order), null texts as null (SdkStruct::toJsonText).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Fields.h"

namespace SdkStruct {

using Text = std::optional<std::string>;
using TextList = std::optional<std::vector<std::string>>;
using TextMap = std::optional<std::map<std::string, std::string>>;

#define SDK_STRUCT_FIELDS static const engine::FieldList& fieldList()

// "start" or "stop"; the game always records 120 s.
struct C_recorderGameVideo {
    Text action;
    float durationTime = 0;
    SDK_STRUCT_FIELDS;
};

struct C_shareGameVideo {
    Text userData;
    Text videoTag;
    SDK_STRUCT_FIELDS;
};

// Also the data of "/c/getShortcutState".
struct C_installShortcut {
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_openAdv {
    Text advId;
    Text userData;  // JSON text of the ad point's AdvUserData
    Text tag;
    TextList multitonRewardMsg;
    SDK_STRUCT_FIELDS;
};

struct C_closeAdv {
    Text advId;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_closeNativeAdv {
    Text advId;
    int32_t closeType = 0;  // 1: the player closed it
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_clickNativeAdv {
    Text advId;
    Text userData;
    Text tag;
    SDK_STRUCT_FIELDS;
};

// The game fills userData only.
struct C_openShare {
    Text title;
    Text content;
    Text imagePath;
    Text url;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_openJumpGame {
    Text gameIndex;
    Text type;
    int32_t count = 0;
    SDK_STRUCT_FIELDS;
};

struct C_jumpOtherGame {
    Text gameIndex;
    Text type;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_useCdkey {
    Text userId;
    Text cdkStr;
    Text channelId;
    SDK_STRUCT_FIELDS;
};

struct C_vibrate {
    Text type;
    Text intensity;
    engine::Json userData;  // any JSON value
    SDK_STRUCT_FIELDS;
};

struct C_openPay {
    Text payId;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_SetHeadlineIMRankData {
    int32_t dataType = 0;
    Text value;
    int32_t priority = 0;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_GetHeadlineIMRankData {
    Text rankType;
    int32_t dataType = 0;
    Text relationType;
    Text suffix;
    Text rankTitle;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_AddGameToMyFavorite {
    int32_t typeId = 0;
    Text content;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_NavigateLaunchRewardScene {
    Text userData;
    SDK_STRUCT_FIELDS;
};

// data: the whole save text; immediately: "1" to upload at once, else "0".
struct C_SetUserCloudStorageData {
    Text userData;
    Text data;
    Text immediately;
    SDK_STRUCT_FIELDS;
};

struct C_GetUserCloudStorageData {
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_reportEventToThird {
    Text eventId;
    TextMap attributes;
    Text userData;
    SDK_STRUCT_FIELDS;
};

struct C_SetClipboardData {
    Text clipboardData;
    Text userData;
    SDK_STRUCT_FIELDS;
};

}  // namespace SdkStruct
