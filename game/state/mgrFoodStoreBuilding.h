#pragma once
// The food store: meat dropped there is held until ants carry it away. Every change of
// the held meat queues "MSG_FOOD_STORE_MEAT_CHANGED" (no payload).
#include <cstdint>

#include "game/state/ManagerBase.h"

class mgrFoodStoreBuilding : public ManagerBase<mgrFoodStoreBuilding> {
public:
    static constexpr const char* RECORD_KEY = "mgrFoodStoreBuilding";

    struct SaveInfo {
        int32_t ownMeadCount = 0;
        int32_t historyDropedMeadCount = 0;  // follows every change, not below 0
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    // meat = max(meat + delta, 0), saves, queues the event, then the same on the history.
    static void addMeatCount(int32_t deltaCount);
    static void addDropedMeatCount(int32_t deltaCount);
    static int32_t getMeatCount() { return currSaveInfo.ownMeadCount; }
    static int32_t getDropedMeatCount() { return currSaveInfo.historyDropedMeadCount; }

    // The loaded record is saved back at once.
    static void afterLoadRecord() { saveRecord(); }
};

inline mgrFoodStoreBuilding::SaveInfo mgrFoodStoreBuilding::currSaveInfo;
