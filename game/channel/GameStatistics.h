#pragma once
// Statistics events of the game. Each operation builds one row of strings (the kind name,
// its fields, the guide flag "1"/"0", then the caller's user parameters) and sends it as
// "/c/postVastrel" with the row as a JSON array. Rows go out only while `enable` is set;
// test_data counts each distinct row (items joined by "-") for the developer log, capped
// at AdvPlaySettings::statisticsRowCap distinct rows. Main thread only.
//
// `posted` and `commonEvents` keep the item-change and common-event calls as they were
// made (the most recent kCallLogCap of each), for the game's own tests and tools.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class GameStatistics {
public:
    using Row = std::vector<std::optional<std::string>>;
    using Params = std::vector<std::string>;

    static inline bool enable = true;
    static inline std::map<std::string, int32_t> test_data;

    static void init() {}
    static void saveData() {}
    static void statisCommonEventOnce(const std::string&) {}

    static void statisOnStageStart(const std::string& stageName, const std::string& reason,
                                   const Params& userParams = {});
    static void statisOnStageEnd(const std::string& stageName, const std::string& result, const std::string& reason,
                                 const Params& userParams = {});
    static void statisOnAddItemAmount(const std::string& itemId, int64_t amountDelta, const std::string& reason,
                                      const Params& userParams = {});
    static void statisOnSubItemAmount(const std::string& itemId, int64_t amountDelta, const std::string& reason,
                                      const Params& userParams = {});
    static void statisOnItemBought(const std::optional<std::string>& shopId, int32_t amount,
                                   const std::string& reason, const Params& userParams = {});
    static void statisOnBuyAction(const std::string& reason, const std::string& shopName, const std::string& result,
                                  const Params& userParams = {});
    static void statisCommonEvent(const std::string& id, const std::string& param1, const std::string& param2,
                                  const Params& userParams = {});
    static void statisVideoPointEvent(const std::string& adStatisticsId, const std::string& state,
                                      const Params& userParams = {});

    static void postVastrel(const Row& data);
    static void insertUserParams(Row& data, const Params& userParams);
    static bool isGuiding();
    static void logAllData();
    // Installs the panel base's stage hooks.
    static void installPanelHooks();

    // ---- recorded calls ----
    struct Call {
        std::string method;  // "statisOnAddItemAmount" or "statisOnSubItemAmount"
        std::string itemId;
        int64_t amountDelta = 0;
        std::string reason;
        std::vector<std::string> userParams;
    };
    struct CommonEvent {
        std::string id;
        std::string param1;
        std::string param2;
        std::vector<std::string> userParams;
    };
    static constexpr size_t kCallLogCap = 256;
    static inline std::vector<Call> posted;
    static inline std::vector<CommonEvent> commonEvents;

    static void reset() {
        enable = true;
        test_data.clear();
        posted.clear();
        commonEvents.clear();
    }

private:
    static void send(Row row, const Params& userParams);
};
