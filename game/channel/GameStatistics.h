#pragma once
// Statistics events of the game. Declared ahead with the item-change calls, which are
// recorded in `posted` for now; the rows and their upload come later.
#include <cstdint>
#include <string>
#include <vector>

class GameStatistics {
public:
    // One call as it was made.
    struct Call {
        std::string method;  // "statisOnAddItemAmount" or "statisOnSubItemAmount"
        std::string itemId;
        int64_t amountDelta = 0;
        std::string reason;
        std::vector<std::string> userParams;
    };

    static void init() {}
    static void statisOnAddItemAmount(const std::string& itemId, int64_t amountDelta, const std::string& reason,
                                      const std::vector<std::string>& userParams = {});
    static void statisOnSubItemAmount(const std::string& itemId, int64_t amountDelta, const std::string& reason,
                                      const std::vector<std::string>& userParams = {});

    // A "commonEvent" row as it was asked for.
    struct CommonEvent {
        std::string id;
        std::string param1;
        std::string param2;
        std::vector<std::string> userParams;
    };
    static void statisCommonEvent(const std::string& id, const std::string& param1, const std::string& param2,
                                  const std::vector<std::string>& userParams = {});

    static inline std::vector<Call> posted;
    static inline std::vector<CommonEvent> commonEvents;

    static void reset() {
        posted.clear();
        commonEvents.clear();
    }
};
