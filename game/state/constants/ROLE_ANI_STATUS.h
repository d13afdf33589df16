#pragma once
// Actor animation states (aniStatus, lastAniStatus). There is no 2.
#include <cstdint>

struct ROLE_ANI_STATUS {
    static constexpr int32_t idle = 0;
    static constexpr int32_t run = 1;
    static constexpr int32_t attack = 3;
    static constexpr int32_t dissection = 4;
    static constexpr int32_t dig = 5;
    static constexpr int32_t die = 6;
    static constexpr int32_t idle_special01 = 7;
};
