#pragma once
// Hub-button functions of the main screen; each value is also the id of the
// hub_func_open_db row that gates it.
#include <cstdint>

struct HUB_FUNC {
    static constexpr int32_t setting = 1;
    static constexpr int32_t scale = 2;
    static constexpr int32_t sign = 3;
    static constexpr int32_t quest = 4;
    static constexpr int32_t antSupport = 5;
    static constexpr int32_t mainRoleAdSpeed = 6;
    static constexpr int32_t makeSpeed = 7;
    static constexpr int32_t research = 8;
    static constexpr int32_t goback = 9;
    static constexpr int32_t adSpeedUp = 10;
    static constexpr int32_t adCarryUp = 11;
    static constexpr int32_t enemyInfo = 12;
    static constexpr int32_t skinNaiKe = 13;
    static constexpr int32_t superAnt = 14;
};
