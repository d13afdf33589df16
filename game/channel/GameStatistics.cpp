#include "game/channel/GameStatistics.h"

#include "platform/engine/StaticReset.h"

namespace {
const bool kReset = engine::StaticReset::add("GameStatistics", [] { GameStatistics::reset(); });
}

void GameStatistics::statisOnAddItemAmount(const std::string& itemId, int64_t amountDelta, const std::string& reason,
                                           const std::vector<std::string>& userParams) {
    posted.push_back({"statisOnAddItemAmount", itemId, amountDelta, reason, userParams});
}

void GameStatistics::statisOnSubItemAmount(const std::string& itemId, int64_t amountDelta, const std::string& reason,
                                           const std::vector<std::string>& userParams) {
    posted.push_back({"statisOnSubItemAmount", itemId, amountDelta, reason, userParams});
}

void GameStatistics::statisCommonEvent(const std::string& id, const std::string& param1, const std::string& param2,
                                       const std::vector<std::string>& userParams) {
    commonEvents.push_back({id, param1, param2, userParams});
}
