/*
 * The values run from 0 to 7 without gaps, and a zero-initialised role type reads as UNKNOWN.
 */
#pragma once
// Role types (role_db.roleType).
#include <cstdint>

struct ROLE_TYPE {
    static constexpr int32_t UNKNOWN = 0;
    static constexpr int32_t MAIN_ROLE = 1;
    static constexpr int32_t FEED_ANT = 2;
    static constexpr int32_t DIG_ANT = 3;
    static constexpr int32_t FIGHT_ANT = 4;
    static constexpr int32_t ENEMY = 5;
    static constexpr int32_t NANNY = 6;
    static constexpr int32_t GOLD_GUARD = 7;
};
