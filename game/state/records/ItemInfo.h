#pragma once
// One reward or cost line handed to reward panels and the reward queue.
#include <cstdint>
#include <functional>
#include <string>

struct ItemInfo {
    std::string itemId;
    int32_t count = 0;
    std::string countDesc;
    std::string reason;
    // The reward panel offers the ad multiplier.
    bool bAdMore = false;
    // Called by the reward panel with the chosen multiplier (1, or the ad ratio).
    std::function<void(int32_t)> cb;
};
