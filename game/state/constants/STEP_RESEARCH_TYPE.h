#pragma once
// State of one research entry on the research screen.
#include <cstdint>

struct STEP_RESEARCH_TYPE {
    static constexpr int32_t unvalid = 0;
    static constexpr int32_t valid = 1;
    static constexpr int32_t researching = 2;
    static constexpr int32_t completed = 3;
};
