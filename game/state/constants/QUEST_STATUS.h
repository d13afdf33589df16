#pragma once
// Status of the current quest.
#include <cstdint>

struct QUEST_STATUS {
    static constexpr int32_t unarrived = 0;
    static constexpr int32_t arrived = 1;
    static constexpr int32_t rewarded = 2;
};
