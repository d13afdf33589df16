#pragma once
// What the main-ant property ad offer is opened with.
#include <cstdint>

struct PanelAdMainPropertyUpDialogContext {
    // 1 carry count, 2 move speed.
    int32_t propertyId = 0;
};
