/*
 * Numbering starts at 1, so a zero-initialised kind matches none of these names.
 */
#pragma once
// Dress kinds (cherry_dress_shape_db.type).
#include <cstdint>

struct CHERRY_DRESS_TYPE {
    static constexpr int32_t type1_WuQi = 1;
    static constexpr int32_t type2_ChiBang = 2;
    static constexpr int32_t type3_PiFu = 3;
    static constexpr int32_t type4_ZaiJu = 4;
};
