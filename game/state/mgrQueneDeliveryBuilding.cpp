/*
 * Banks delivered meat and spends it on the queen's levels. afterLoadRecord has to run before meat
 * is added, because tryAutoUpgrade finds no next level while the row list is empty. addMeatCount
 * changes the meat, lets tryAutoUpgrade take at most one level and saves the result. currLevel is
 * a position in the sorted list, not the level number written in a row.
 */
#include "game/state/mgrQueneDeliveryBuilding.h"

#include <algorithm>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"

const engine::FieldList& mgrQueneDeliveryBuilding::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("existEggCount", &S::existEggCount),
        engine::field("ownMeadCount", &S::ownMeadCount),
        engine::field("currLevel", &S::currLevel),
        engine::field("bOwnedSnail", &S::bOwnedSnail),
    };
    return f;
}

void mgrQueneDeliveryBuilding::collectLevelRows() {
    queneDeliveryLevelDatas.clear();
    const auto* table = db::get_building_level_db_map();
    if (!table) {
        ManagerLog::missingTable("building_level_db");
        return;
    }
    const std::string id = std::to_string(QUENE_DELIVERY_BUILDING_ID);
    // The list holds pointers into the config table, so they are good only while that table stays
    // in place.
    for (const auto& [key, r] : *table)
        if (r.buildingId && *r.buildingId == id) queneDeliveryLevelDatas.push_back(&r);
    std::stable_sort(queneDeliveryLevelDatas.begin(), queneDeliveryLevelDatas.end(),
                     [](const auto* a, const auto* b) { return a->level < b->level; });
    if (queneDeliveryLevelDatas.empty()) ManagerLog::missingRow("building_level_db", "buildingId " + id);
}

void mgrQueneDeliveryBuilding::afterLoadRecord() {
    collectLevelRows();
    const auto top = static_cast<int32_t>(queneDeliveryLevelDatas.size()) - 1;
    // Without rows top is -1; the inner max lifts the upper bound to 0, since std::clamp needs low
    // <= high. With 5 rows a loaded level of 7 becomes 4.
    currSaveInfo.currLevel = std::clamp(currSaveInfo.currLevel, 0, std::max(top, 0));
    saveRecord();
}

void mgrQueneDeliveryBuilding::addMeatCount(int32_t deltaCount) {
    // Summed in 64 bits so that a large delta cannot overflow before the clamp to 0..INT32_MAX.
    const int64_t sum = static_cast<int64_t>(currSaveInfo.ownMeadCount) + deltaCount;
    currSaveInfo.ownMeadCount = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_QUENE_DELIVERY_MEAT_CHANGED);
    tryAutoUpgrade();
    saveRecord();
}

// Does not save by itself; addMeatCount saves after the call. Meat beyond the cost is kept: 250
// meat at a cost of 100 leaves 150 towards the following level.
bool mgrQueneDeliveryBuilding::tryAutoUpgrade() {
    auto& s = currSaveInfo;
    const auto next = static_cast<size_t>(std::max(s.currLevel, 0)) + 1;
    if (next >= queneDeliveryLevelDatas.size()) return false;
    const int32_t cost = queneDeliveryLevelDatas[next]->upgradeCost;
    if (s.ownMeadCount < cost) return false;
    s.ownMeadCount -= cost;
    s.currLevel += 1;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_QUENE_DELIVERY_LVUP_SUCCESSED);
    return true;
}

std::array<int32_t, 2> mgrQueneDeliveryBuilding::getLvupProgress() {
    const auto& rows = queneDeliveryLevelDatas;
    if (rows.empty()) return {currSaveInfo.ownMeadCount, 0};
    const auto cur = std::min(static_cast<size_t>(std::max(currSaveInfo.currLevel, 0)), rows.size() - 1);
    // At the top there is no next row, so the index stays on the last one.
    const size_t at = cur + 1 < rows.size() ? cur + 1 : cur;
    return {currSaveInfo.ownMeadCount, rows[at]->upgradeCost};
}

void mgrQueneDeliveryBuilding::markSnailOwned() {
    currSaveInfo.bOwnedSnail = true;
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_QUENE_SNAIL_OWN);
}
