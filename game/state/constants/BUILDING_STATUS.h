/*
 * Plain int32_t constants rather than an enum, so the compiler accepts any other number where a
 * state is expected.
 */
#pragma once
// States of a building component (buildingStatus).
#include <cstdint>

struct BUILDING_STATUS {
    static constexpr int32_t UNKNOWN = 0;
    static constexpr int32_t IDLE = 1;
    static constexpr int32_t SERVICING = 2;
    static constexpr int32_t FOOD_FULL = 3;
    static constexpr int32_t MONEY_PAYING = 4;
    static constexpr int32_t MONEY_CAN_GET = 5;
    static constexpr int32_t MONEY_RECEIVING = 6;
};
