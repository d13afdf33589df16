/*
 * Each numbered name carries its own value, from type_1 = 1 to type_17 = 17 without gaps, so a
 * number from the table can be matched to its name at sight. A value of 0 or above 17 matches no
 * numbered kind.
 */
#pragma once
// Research kinds (research_template_db.type).
#include <cstdint>

struct RESEARCH_TYPE {
    static constexpr int32_t unknown = 0;
    static constexpr int32_t type_1 = 1;
    static constexpr int32_t type_2 = 2;
    static constexpr int32_t type_3 = 3;
    static constexpr int32_t type_4 = 4;
    static constexpr int32_t type_5 = 5;
    static constexpr int32_t type_6 = 6;
    static constexpr int32_t type_7 = 7;
    static constexpr int32_t type_8 = 8;
    static constexpr int32_t type_9 = 9;
    static constexpr int32_t type_10 = 10;
    static constexpr int32_t type_11 = 11;
    static constexpr int32_t type_12 = 12;
    static constexpr int32_t type_13 = 13;
    static constexpr int32_t type_14 = 14;
    static constexpr int32_t type_15 = 15;
    static constexpr int32_t type_16 = 16;
    static constexpr int32_t type_17 = 17;
};
