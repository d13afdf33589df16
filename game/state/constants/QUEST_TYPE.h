/*
 * Kinds 1 to 3 carry their number in the name; 0 matches none of them.
 */
#pragma once
// Quest kinds (quest_template_db.type).
#include <cstdint>

struct QUEST_TYPE {
    static constexpr int32_t unknown = 0;
    static constexpr int32_t type_1 = 1;
    static constexpr int32_t type_2 = 2;
    static constexpr int32_t type_3 = 3;
};
