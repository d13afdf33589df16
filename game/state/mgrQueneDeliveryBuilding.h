#pragma once
// The queen's room: meat delivered to the queen accumulates; whenever it covers the
// upgradeCost of the queen's next level row (building_level_db rows of building "9999",
// sorted by level) the queen gains that level, one level per delivery call. Also whether
// the snail nanny was hired.
//
// Events, all queued without payload: "MSG_QUENE_DELIVERY_MEAT_CHANGED",
// "MSG_QUENE_DELIVERY_LVUP_SUCCESSED", "MSG_QUENE_SNAIL_OWN".
#include <array>
#include <cstdint>
#include <vector>

#include "framework/config/db_d.h"
#include "game/state/ManagerBase.h"

class mgrQueneDeliveryBuilding : public ManagerBase<mgrQueneDeliveryBuilding> {
public:
    static constexpr const char* RECORD_KEY = "mgrQueneDeliveryBuilding";

    struct SaveInfo {
        int32_t existEggCount = 0;
        int32_t ownMeadCount = 0;
        int32_t currLevel = 0;  // index into queneDeliveryLevelDatas
        bool bOwnedSnail = false;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    static constexpr int32_t QUENE_DELIVERY_BUILDING_ID = 9999;
    // The queen's level rows, by level ascending; collected at start.
    static inline std::vector<const db_d::building_level_db*> queneDeliveryLevelDatas;

    // meat = max(meat + delta, 0); queues the meat event; tries one level; saves.
    static void addMeatCount(int32_t deltaCount);
    // Gains one level when the meat covers the next row's cost; true then.
    static bool tryAutoUpgrade();
    static int32_t getQueneLevel() { return currSaveInfo.currLevel; }
    // {meat held, cost of the next row}; at the top the top row's cost (0 without rows).
    static std::array<int32_t, 2> getLvupProgress();
    static bool isOwnedSnail() { return currSaveInfo.bOwnedSnail; }
    static void markSnailOwned();

    // Collects the level rows (they are needed to clamp the loaded level), keeps the
    // loaded level within them and saves.
    static void afterLoadRecord();
    static void resetStatics() { queneDeliveryLevelDatas.clear(); }

private:
    static void collectLevelRows();
};

inline mgrQueneDeliveryBuilding::SaveInfo mgrQueneDeliveryBuilding::currSaveInfo;
