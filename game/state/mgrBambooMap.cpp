/*
 * Reads and changes the stage's map number and the table of unlocked maps, both held in
 * currSaveInfo, and checks a map's price against the coins held. The two setters change the record
 * first and save it after; the queries leave it as it is.
 */
#include "game/state/mgrBambooMap.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"

const engine::FieldList& mgrBambooMap::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("currMapNo", &S::currMapNo),
        engine::field("unlockedMapNoDict", &S::unlockedMapNoDict),
    };
    return f;
}

void mgrBambooMap::setBambooMapNo(int32_t mapNo) {
    currSaveInfo.currMapNo = mapNo;
    // Saved before the event goes out, so listeners and the stored record agree on the new number.
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_BAMBOO_MAPNO_CHANGED);
}

bool mgrBambooMap::isUnlockedMap(int32_t mapNo) {
    const auto& m = currSaveInfo.unlockedMapNoDict;
    auto it = m.find(std::to_string(mapNo));
    // A map without an entry and one stored as false both count as locked.
    return it != m.end() && it->second;
}

void mgrBambooMap::markUnlcokedMap(int32_t mapNo) {
    // emplace keeps an existing entry, so marking map 3 twice saves once.
    auto [it, added] = currSaveInfo.unlockedMapNoDict.emplace(std::to_string(mapNo), true);
    (void)it;
    if (added) saveRecord();
}

bool mgrBambooMap::isEnoughtUnlockMap(int32_t mapNo) {
    const std::string key = std::to_string(mapNo);
    const auto* row = db::get_scene_rep_unlock_map_db_map() ? db::get_scene_rep_unlock_map_db(key) : nullptr;
    if (!row) return false;
    const std::string text = row->unlockCost.value_or("");
    // Two different fall-backs tell an unreadable text from a real number.
    const int64_t cost = Tools::safeParseLong(text, 0);
    // "500" reads as 500 both times and passes; "abc" reads as 0, then as -1, and is refused.
    if (cost != Tools::safeParseLong(text, -1)) {
        engine::Log::error("mgrBambooMap.isEnoughtUnlockMap: unlockCost \"" + text + "\" of map " + key +
                           " is not a number");
        return false;
    }
    if (!mItem::Inst) return false;
    return mItem::Inst->getItemAmount(ITEM_ID::COIN) >= cost;
}

bool mgrBambooMap::tryUnlockMap(int32_t, bool, bool, bool) { return true; }
