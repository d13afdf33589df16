#pragma once
// Layer index and visibility style of a panel.
#include <cstdint>

struct PANEL_LAYER {
    static constexpr int32_t BOTTOM = 0;
    static constexpr int32_t UI = 1;
    static constexpr int32_t UI_TOP = 2;
    static constexpr int32_t FUNCTION = 3;
    static constexpr int32_t SCENE3D = 4;
    static constexpr int32_t TOP = 5;
    static constexpr int32_t NET_RECONECT = 6;
    static constexpr int32_t COUNT = 7;
};

// Below a shown FULL panel of the same layer, every panel that is neither SPECIAL nor
// CUSTOM is hidden; SPECIAL panels are always shown; CUSTOM panels keep their visibility.
enum class PANEL_STYLE { SPECIAL = 0, FULL = 1, DIALOG = 2, CUSTOM = 3 };
