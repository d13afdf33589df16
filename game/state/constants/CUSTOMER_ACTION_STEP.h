#pragma once
// Steps of a visiting customer (none is created). 4 to 6 are not members.
#include <cstdint>

struct CUSTOMER_ACTION_STEP {
    static constexpr int32_t UNKNOWN = 0;
    static constexpr int32_t TO_TARGET = 1;
    static constexpr int32_t WAIT_SERVICE = 2;
    static constexpr int32_t FOOD_FULL = 3;
    static constexpr int32_t SERVICE_COMPLETED = 7;
    static constexpr int32_t BACK_HOME = 8;
    static constexpr int32_t LINE_WAIT = 9;
};
