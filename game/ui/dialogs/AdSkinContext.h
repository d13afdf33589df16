#pragma once
// What the skin offer dialog is opened with.
#include <cstdint>

struct AdSkinContext {
    // The cherry_dress_shape_db skin offered.
    int32_t skinId = 0;
};
