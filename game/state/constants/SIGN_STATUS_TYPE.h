/*
 * Numbers the states from 0 without gaps, so a zero-initialised state reads as weidao.
 */
#pragma once
// State of one sign-in day.
#include <cstdint>

struct SIGN_STATUS_TYPE {
    static constexpr int32_t weidao = 0;
    static constexpr int32_t normalCanReward = 1;
    static constexpr int32_t normalRewarded = 2;
    static constexpr int32_t adCanReward = 3;
    static constexpr int32_t allRewarded = 4;
};
