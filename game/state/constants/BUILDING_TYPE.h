/*
 * The values jump from 0 to 21, so an array indexed directly by type needs 26 slots, not 6.
 */
#pragma once
// Building types (building_db.buildingType). 1 to 20 are not members.
#include <cstdint>

struct BUILDING_TYPE {
    static constexpr int32_t UNKNOWN = 0;
    static constexpr int32_t QueneDeliveryBuilding = 21;
    static constexpr int32_t FoodStoreBuilding = 22;
    static constexpr int32_t GoldMineBuilding = 23;
    static constexpr int32_t IncubateBuilding = 24;
    static constexpr int32_t EmptyRoadBuilding = 25;
};
