/*
 * Numbers the properties from 1 to 6 without gaps; 0 stands apart, so a loop over them starts at
 * carry_count.
 */
#pragma once
// Main-ant property rows of the role-type levels.
#include <cstdint>

struct MAIN_ROLE_PROPERTY_TYPE {
    static constexpr int32_t unknown = 0;
    static constexpr int32_t carry_count = 1;
    static constexpr int32_t move_speed = 2;
    static constexpr int32_t hp = 3;
    static constexpr int32_t digAttack = 4;
    static constexpr int32_t fightAttack = 5;
    static constexpr int32_t fightSpeed = 6;
};
