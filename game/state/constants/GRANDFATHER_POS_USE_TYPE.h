#pragma once
// What occupies a grandfather spawn point (mgrGame grandFatherPosUsedDict).
#include <cstdint>

struct GRANDFATHER_POS_USE_TYPE {
    static constexpr int32_t unknown = 0;
    static constexpr int32_t grandfather = 1;
    static constexpr int32_t drive = 2;
    static constexpr int32_t netOrder = 3;
    static constexpr int32_t grandfatherDiamond = 4;
    static constexpr int32_t grandfatherChest = 5;
};
