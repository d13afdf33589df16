/*
 * Builds statistics rows and sends them to the SDK bridge. Each statis... operation puts its kind
 * and fields in a row, send appends the guide flag and the user parameters, and postVastrel counts
 * the row and sends it. The item-change and common-event operations also record the call first,
 * and that happens even while `enable` is off, since only postVastrel tests it.
 */
#include "game/channel/GameStatistics.h"

#include <algorithm>
#include <cstdlib>

#include "framework/core/Format.h"
#include "framework/view/PanelHooks.h"
#include "game/channel/AdvPlaySettings.h"
#include "game/channel/SdkBridge.h"
#include "game/state/mgrGuide.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"

namespace {
// AdvPlaySettings is reset along with the statistics, so a changed row cap does not outlast a
// reset.
const bool kReset = engine::StaticReset::add("GameStatistics", [] {
    GameStatistics::reset();
    AdvPlaySettings::reset();
});

// Keeps the log at kCallLogCap entries at most: with 256 present the oldest is erased before the
// new one is added.
template <class T>
void keepLast(std::vector<T>& log, T entry) {
    if (log.size() >= GameStatistics::kCallLogCap) log.erase(log.begin());
    log.push_back(std::move(entry));
}
}  // namespace

bool GameStatistics::isGuiding() { return mgrGuide::isGuiding(); }

void GameStatistics::insertUserParams(Row& data, const Params& userParams) {
    for (const auto& p : userParams) data.emplace_back(p);
}

// The flag goes in before the user parameters, so its position depends only on the kind of row.
// Outside a guide, {"levelStart", "3", "retry"} with the parameter "x" becomes levelStart, 3,
// retry, 0, x.
void GameStatistics::send(Row row, const Params& userParams) {
    row.emplace_back(isGuiding() ? "1" : "0");
    insertUserParams(row, userParams);
    postVastrel(row);
}

void GameStatistics::postVastrel(const Row& data) {
    if (!enable) return;
    std::string key;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) key += '-';
        // A null item counts as empty text here but goes out as JSON null below, so rows differing
        // only in that share one counter.
        key += data[i].value_or("");
    }
    auto it = test_data.find(key);
    // At the cap, rows already known are still counted; a new one is sent without being counted.
    if (it != test_data.end()) ++it->second;
    else if (test_data.size() < AdvPlaySettings::statisticsRowCap) test_data.emplace(key, 1);
    engine::Json arr = engine::Json::array();
    for (const auto& item : data) arr.push_back(item ? engine::Json(*item) : engine::Json(nullptr));
    SdkBridge::sendToSdk("/c/postVastrel", arr);
}

void GameStatistics::statisOnStageStart(const std::string& stageName, const std::string& reason,
                                        const Params& userParams) {
    send({"levelStart", stageName, reason}, userParams);
}

void GameStatistics::statisOnStageEnd(const std::string& stageName, const std::string& result,
                                      const std::string& reason, const Params& userParams) {
    // The five constant fields put the guide flag at index 9, with the user parameters after it.
    send({"levelComplete", stageName, result, reason, "0", "0", "0", "0", "0"}, userParams);
}

void GameStatistics::statisOnAddItemAmount(const std::string& itemId, int64_t amountDelta, const std::string& reason,
                                           const Params& userParams) {
    keepLast(posted, Call{"statisOnAddItemAmount", itemId, amountDelta, reason, userParams});
    send({"coinChange", itemId, "1", std::to_string(amountDelta), reason}, userParams);
}

void GameStatistics::statisOnSubItemAmount(const std::string& itemId, int64_t amountDelta, const std::string& reason,
                                           const Params& userParams) {
    // The amount keeps the sign the caller gave; the "0" in the sent row, against "1" for an
    // addition, marks the direction.
    keepLast(posted, Call{"statisOnSubItemAmount", itemId, amountDelta, reason, userParams});
    send({"coinChange", itemId, "0", std::to_string(amountDelta), reason}, userParams);
}

void GameStatistics::statisOnItemBought(const std::optional<std::string>& shopId, int32_t amount,
                                        const std::string& reason, const Params& userParams) {
    // Widened to 64 bits before taking the magnitude, since -2147483648 has no positive
    // counterpart in 32 bits.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(amount));
    send({"itemBuy", shopId.value_or(""), std::to_string(magnitude), reason}, userParams);
}

void GameStatistics::statisOnBuyAction(const std::string& reason, const std::string& shopName,
                                       const std::string& result, const Params& userParams) {
    send({"buyAction", reason, shopName, result}, userParams);
}

void GameStatistics::statisCommonEvent(const std::string& id, const std::string& param1, const std::string& param2,
                                       const Params& userParams) {
    keepLast(commonEvents, CommonEvent{id, param1, param2, userParams});
    send({"commonEvent", id, param1, param2}, userParams);
}

void GameStatistics::statisVideoPointEvent(const std::string& adStatisticsId, const std::string& state,
                                           const Params& userParams) {
    send({"videoPointEvent", adStatisticsId, state}, userParams);
}

void GameStatistics::logAllData() {
    std::vector<std::string> keys;
    keys.reserve(test_data.size());
    for (const auto& [k, n] : test_data) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    std::string lines;
    // The keys were copied from test_data itself, so operator[] adds no entry here.
    for (const auto& k : keys) lines += Format::format("[{0}] [{1}]", k, test_data[k]) + "\n";
    engine::Log::info("--- statistics start ---");
    engine::Log::info(lines);
    engine::Log::info("--- statistics end ---");
}

void GameStatistics::installPanelHooks() {
    // The hooks pass no user parameters, so these rows end with the guide flag.
    PanelHooks::statisOnStageStart = [](const std::string& stageName, const std::string& reason) {
        statisOnStageStart(stageName, reason);
    };
    PanelHooks::statisOnStageEnd = [](const std::string& stageName, const std::string& result,
                                      const std::string& reason) { statisOnStageEnd(stageName, result, reason); };
}
