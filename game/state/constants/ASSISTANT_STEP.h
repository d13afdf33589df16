/*
 * Names plain int32_t step numbers, so a step can be compared with any integer without a cast;
 * because of the gap, the values do not count the members.
 */
#pragma once
// Steps of a helper ant (assistantStep). 2 to 9 are not members.
#include <cstdint>

struct ASSISTANT_STEP {
    static constexpr int32_t UNKNOWN = 0;
    static constexpr int32_t IDLE = 1;
    static constexpr int32_t TO_STORE_CARRY_MEAT = 10;
    static constexpr int32_t TO_FEED = 11;
    static constexpr int32_t TO_DIG_CARRY = 12;
    static constexpr int32_t TO_DIG_DROP = 13;
    static constexpr int32_t TO_OUT = 14;
    static constexpr int32_t TO_DROP_FIGHT = 15;
    static constexpr int32_t TO_BORN = 16;
    static constexpr int32_t WAITING_FOOD = 17;
};
