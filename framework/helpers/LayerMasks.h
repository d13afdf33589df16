#pragma once
// Engine layer numbers and collision masks by layer name, computed once at first use.
#include <cstdint>

struct PhyMask {
    static int32_t Ground();
    static int32_t Body();
    static int32_t Foot();
    static int32_t UI();
};

struct LayerMaskValue {
    // The engine layer number of the layer named "UI".
    static int32_t UI();
};
