/*
 * Keeps the current meat count and a running total, both saved and held at 0 or above;
 * addMeatCount changes the first, announces it, then applies the same delta to the second.
 */
#include "game/state/mgrFoodStoreBuilding.h"

#include <algorithm>

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"

namespace {
// max(value + delta, 0), without overflow.
int32_t addClamped(int32_t value, int32_t delta) {
    // Summed in 64 bits so the clamp sees the true result: 5 and -8 give 0, and INT32_MAX plus 1
    // stays INT32_MAX.
    const int64_t sum = static_cast<int64_t>(value) + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}
}  // namespace

const engine::FieldList& mgrFoodStoreBuilding::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("ownMeadCount", &S::ownMeadCount),
        engine::field("historyDropedMeadCount", &S::historyDropedMeadCount),
    };
    return f;
}

void mgrFoodStoreBuilding::addMeatCount(int32_t deltaCount) {
    // Updated before the event, so listeners read the new count.
    currSaveInfo.ownMeadCount = addClamped(currSaveInfo.ownMeadCount, deltaCount);
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_FOOD_STORE_MEAT_CHANGED);
    addDropedMeatCount(deltaCount);
}

void mgrFoodStoreBuilding::addDropedMeatCount(int32_t deltaCount) {
    currSaveInfo.historyDropedMeadCount = addClamped(currSaveInfo.historyDropedMeadCount, deltaCount);
    saveRecord();
}
