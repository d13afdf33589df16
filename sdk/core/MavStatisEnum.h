#pragma once
// Statistics record types, their ids and accepted names, the positions that take the
// SDK's own values, and the event ids of commonEvent records.
#include <map>
#include <string>
#include <vector>

enum class MavStatisReportType {
    startGame = 0,
    payInfo = 1,
    advInfo = 2,
    tezRequest = 3,
    coinChange = 4,
    onlineTime = 5,
    commonEvent = 6,
    levelStart = 7,
    levelComplete = 8,
    itemBuy = 9,
    buyAction = 10,
    videoPointEvent = 11,
};

struct MavStatisEventId {
    static inline const std::string OPEN_SHARE = "100";
    static inline const std::string CLICK_SHARE = "101";
    static inline const std::string ADD_SUBSCRIPTION = "102";
    static inline const std::string CLICK_SUBSCRIPTION = "103";
    static inline const std::string CLICK_MORE_GAME_ICON_SINGLE = "104";
    static inline const std::string CLICK_MORE_GAME_ICON_REWARD = "105";
    static inline const std::string CLICK_MORE_GAME_ICON_LIST = "106";
    static inline const std::string CDK = "107";
    static inline const std::string CLICK_MORE_GAME_CHANNEL_SYSTEM_BUTTON = "108";
    static inline const std::string NATIVE_ADV_CLICK_EVENT = "109";
    static inline const std::string WEIXIN_TOUFANG = "200";
    static inline const std::string IOS_USERID_EVENT = "201";
    static inline const std::string REAL_NAME_AUTHENTICATION = "202";
    static inline const std::string LOGIN_EVENT = "203";
    static inline const std::string GAME_PACK_EVENT = "204";
    static inline const std::string NATIVE_ADV_DATA_UPLOAD_EVENT = "888";
    static inline const std::string LAUNCH_SCENE = "300";
};

struct MavStatisEnum {
    // "1".."12"; "" for a value outside the table.
    static std::string GetStringFromStatisReportType(MavStatisReportType type);
    // "1".."12" to the types.
    static const std::map<std::string, MavStatisReportType>& StatisReportTypeDic();
    // The ten names accepted by name (startGame and onlineTime are posted by the SDK only).
    static const std::map<std::string, MavStatisReportType>& StatisReportNameDic();
    // Positions that take the SDK's values; empty for a type outside the table.
    static const std::vector<int>& StanceFromStatisReportType(MavStatisReportType type);
};
