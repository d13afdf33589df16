#pragma once
// The current map number of the stage and the unlocked maps. A new game is on map 0,
// which counts as unlocked.
#include <cstdint>
#include <map>
#include <string>

#include "game/state/ManagerBase.h"

class mgrBambooMap : public ManagerBase<mgrBambooMap> {
public:
    static constexpr const char* RECORD_KEY = "mgrBambooMap";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        int32_t currMapNo = 0;
        std::map<std::string, bool> unlockedMapNoDict{{"0", true}};
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;

    // Declared with the manager; no operation uses them.
    static constexpr int32_t UNLOCK_NEW_MAP_NEED_MANAGER_COUNT = 18;
    static constexpr int32_t MAX_DAILY_EXCHANGE_COIN_COUNT = 1000000;
    static constexpr int32_t EXCHANGE_COIN_RATIO = 1000;

    static int32_t getCurrBambooMapNo() { return currSaveInfo.currMapNo; }
    // Sets the map number, saves, queues "MSG_BAMBOO_MAPNO_CHANGED".
    static void setBambooMapNo(int32_t mapNo);
    static bool isUnlockedMap(int32_t mapNo);
    // Adds the map as unlocked (and saves) when it is not yet.
    static void markUnlcokedMap(int32_t mapNo);
    // The coins held reach the map's unlockCost. False without a row, and (logged) when
    // the cost text does not read as a number.
    static bool isEnoughtUnlockMap(int32_t mapNo);
    // Always true; no effect.
    static bool tryUnlockMap(int32_t mapNo, bool bIgnoreCheck, bool bDisableTip, bool bTestCanBuy);
};

inline mgrBambooMap::SaveInfo mgrBambooMap::currSaveInfo;
