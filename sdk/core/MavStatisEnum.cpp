/*
 * Maps statistics types to their ids, accepted names and SDK-filled positions. Ids are the enum
 * value plus one, and the enum value also indexes the position table, so enum order, the bound 11
 * and the table rows must change together.
 */
#include "sdk/core/MavStatisEnum.h"

namespace {
using T = MavStatisReportType;

int index(T type) { return static_cast<int>(type); }
// Both ends are checked because a cast can put a number outside the named values into the enum,
// and the result is used as a vector index.
bool inTable(T type) { return index(type) >= 0 && index(type) <= 11; }
}  // namespace

std::string MavStatisEnum::GetStringFromStatisReportType(MavStatisReportType type) {
    return inTable(type) ? std::to_string(index(type) + 1) : "";
}

const std::map<std::string, MavStatisReportType>& MavStatisEnum::StatisReportTypeDic() {
    static const std::map<std::string, T> dic = [] {
        std::map<std::string, T> d;
        // The inverse of GetStringFromStatisReportType: "1" gives startGame (0) and "12" gives
        // videoPointEvent (11).
        for (int i = 0; i <= 11; ++i) d[std::to_string(i + 1)] = static_cast<T>(i);
        return d;
    }();
    return dic;
}

const std::map<std::string, MavStatisReportType>& MavStatisEnum::StatisReportNameDic() {
    static const std::map<std::string, T> dic = {
        {"payInfo", T::payInfo},         {"advInfo", T::advInfo},
        {"tezRequest", T::tezRequest},   {"coinChange", T::coinChange},
        {"commonEvent", T::commonEvent}, {"levelStart", T::levelStart},
        {"levelComplete", T::levelComplete}, {"itemBuy", T::itemBuy},
        {"buyAction", T::buyAction},     {"videoPointEvent", T::videoPointEvent},
    };
    return dic;
}

const std::vector<int>& MavStatisEnum::StanceFromStatisReportType(MavStatisReportType type) {
    static const std::vector<int> none;
    // One row per type, in enum order. Each row must ascend, because postVastrelWithType compares
    // only the next unused entry with the current position, and it must have as many entries as
    // sdkValues returns for that type. For levelStart, positions 0-2 and 5-7 are the SDK's, which
    // leaves 3, 4 and those from 8 on to the caller.
    static const std::vector<std::vector<int>> stances = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},  // startGame
        {0, 1, 2, 7, 8},                                                      // payInfo
        {0, 1, 2, 7, 8},                                                      // advInfo
        {0, 1, 2, 5, 6},                                                      // tezRequest
        {0, 1, 2, 7, 8, 9},                                                   // coinChange
        {0, 1, 2, 5, 6},                                                      // onlineTime
        {0, 1, 2, 6, 7, 8},                                                   // commonEvent
        {0, 1, 2, 5, 6, 7},                                                   // levelStart
        {0, 1, 2, 11, 12, 13, 14},                                            // levelComplete
        {0, 1, 2, 6, 7, 8},                                                   // itemBuy
        {0, 1, 2, 6, 7, 8},                                                   // buyAction
        {0, 1, 2, 5, 6, 7},                                                   // videoPointEvent
    };
    return inTable(type) ? stances[index(type)] : none;
}
