#pragma once
// Why an item amount changed; the index into item_add_sub_statis_db. Callers also pass
// -1 (no reason) and 9 (coins spent on upgrades), which have no row.
#include <cstdint>

struct ITEM_CHANGE_REASON {
    static constexpr int32_t SHOP_BUY = 0;
    static constexpr int32_t TRY = 1;
    static constexpr int32_t LEVEL = 2;
    static constexpr int32_t ADV_GET = 3;
    static constexpr int32_t DEBUG = 4;
    static constexpr int32_t AUTO_INCREASE = 5;
    static constexpr int32_t CDKEY = 6;
};
