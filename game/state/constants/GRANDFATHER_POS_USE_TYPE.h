#pragma once
// The kinds that take grandfather spots: mgrGame::grandFatherPosUsedDict maps a kind to
// the index of the spot it last took (grandfatherHolderScript::holderPosXZList); only the
// grandfather kinds (1, 4, 5) write it.
#include <cstdint>

struct GRANDFATHER_POS_USE_TYPE {
    static constexpr int32_t unknown = 0;
    static constexpr int32_t grandfather = 1;
    static constexpr int32_t drive = 2;
    static constexpr int32_t netOrder = 3;
    static constexpr int32_t grandfatherDiamond = 4;
    static constexpr int32_t grandfatherChest = 5;
};
