#pragma once
// The payload of "ITEM_CHANGE", delivered at once as `ItemChangeEvent*`. The object of an
// addition or subtraction comes from the pool under "ItemChangeEvent" and goes back as
// soon as the delivery returns: a listener copies what it needs and never keeps it.
#include <cstdint>
#include <string>

#include "framework/config/db_d.h"

struct ItemChangeEvent {
    static constexpr const char* POOL_KEY = "ItemChangeEvent";

    std::string uid;  // always the empty text
    std::string itemId;
    int64_t count = 0;        // the new amount
    int64_t lastCount = 0;    // the amount before
    int64_t changeCount = 0;  // count - lastCount
    const db_d::item_db* itemDb = nullptr;  // null when the id has no row
    int32_t reason = 0;
    int32_t param1 = 0;    // the currency bars' kind of flying-icon effect
    bool bFlyEff = false;  // fly icons to the new amount (positive changes only)
};
