#pragma once
// Which buildings of the colony are unlocked. A building's price (building_db.costMoney)
// is paid in parts by the dig-to-unlock areas; once the paid sum reaches it, construction
// runs for buildCostTime seconds on the wall clock (the completion second is stored, so
// it survives restarts) and ends with markUnlockedBuildingId, which queues
// "MSG_UNLOCK_NEW_BUIDING_CAMERA_GUIDE" and "MSG_UNLOCK_NEW_BUIDING" (the id as decimal
// text). The completion timers are framework timers (real seconds).
//
// Paid sums are added in 64 bits and saturate at the 32-bit maximum. Ids are int32; the
// record's maps are keyed by their decimal text. A missing building_db row is logged once
// and the operation does nothing (a payment toward it is refused).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/config/db_d.h"
#include "framework/core/Timer.h"
#include "game/state/ManagerBase.h"

class mgrBuilding : public ManagerBase<mgrBuilding> {
public:
    static constexpr const char* RECORD_KEY = "mgrBuilding";
    static constexpr const char* UNLOCK_AD_POINT = "insert_PanelFindMeDouyin";
    static constexpr const char* SOUND_BUILD_TIMER_DONE = "10222";
    static constexpr const char* SOUND_BUILDING_UNLOCKED = "10306";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        std::map<std::string, bool> unlockedBuildingIdDict;
        std::map<std::string, int32_t> unlockBuildingId2CostedMoneyDict;
        std::map<std::string, int32_t> levelBuildingId2CostedMoneyDict;
        std::map<std::string, int32_t> buildingId2LevelDict;
        std::map<std::string, bool> guideUnlockedBuildingCarryDict;
        std::map<std::string, int64_t> buildingBuildCompletedTimeDict;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    using LevelRow = db_d::building_level_db;
    // The armed completion timer per building.
    static inline std::map<std::string, TimerPtr> building2BuildTimerDict;
    // building_level_db rows per building, in table order; built at start.
    static inline std::map<std::string, std::vector<const LevelRow*>> building2LevelDatas;

    // ---- unlock payments and construction ----
    // False, changing nothing, once the paid sum has reached the price (a price of 0 or
    // less refuses every payment). The payment that reaches it starts construction.
    static bool addUnlockBuildingCostedMoney(int32_t buildingId, int32_t deltaCostNum);
    static int32_t getUnlockBuildingCostedMoney(int32_t buildingId);
    // The same, for a caller that holds the id as text already.
    static int32_t getUnlockBuildingCostedMoneyOf(const std::string& buildingKey);
    // Completes the construction at once when its second has passed, else arms a timer
    // (an armed one is kept unless bForce).
    static void tryStartBuildingBuildCompletedTimer(int32_t buildingId, bool bForce);
    // The second at which construction ends; 0 when none.
    static int64_t getBuildingBuildCompleteTime(int32_t buildingId);
    static bool isBuildingBuild(int32_t buildingId);
    static void markUnlockedBuildingId(int32_t buildingId);
    // An id of 0 or less is unlocked; a recorded unlock is; an id without a row is locked;
    // a free building without prerequisites is unlocked; every other building is locked.
    static bool isUnlockedBuildingId(int32_t buildingId);
    // The same, with the id as text (std::to_string) given by the caller.
    static bool isUnlockedBuildingOf(int32_t buildingId, const std::string& buildingKey);
    static bool isGuideUnlockedBuildingCarry(int32_t buildingId);
    // Sets the flag; it reaches the save record with the next save.
    static void markGuidedUnlockedBuildingCarry(int32_t buildingId);
    static bool isDigBuildingValid(int32_t buildingId);

    // ---- constructions finished by ads or diamonds ----
    static bool speedUpBuildingBuildCompleteTime(int32_t buildingId);
    // One diamond per started minute left; 0 without a construction.
    static int32_t getBuildCompleteNowCost(int32_t buildingId);
    static bool isEnoughtCompleteNow(int32_t buildingId);
    static bool buildCompleteNow(int32_t buildingId, bool bIgnoreCost);

    // ---- building levels ----
    static int32_t getBuildingLevel(int32_t buildingId);
    static void setBuildingLevel(int32_t buildingId, int32_t level);
    static const LevelRow* getBuildingLevelData(int32_t buildingId, bool bNextLevel);
    static bool addOneLevelUpBuildingCostedMoney(int32_t buildingId);
    // {paid counter, next row's upgradeCost}; at the top level {cost, cost} of the
    // current row; {0, 0} without rows.
    static std::array<int32_t, 2> getBuildingLevelUpProgress(int32_t buildingId);

    static void resetStatics();

protected:
    // Groups the level rows, then resumes the stored constructions: those whose second
    // passed while the game was closed complete at once, the others get timers.
    void onManagerStart() override;
    // The completion timers end with the manager; the stored seconds resume them.
    void onDestroy() override { stopTimers(); }

private:
    static void collectLevelRows();
    static void stopTimers();
    static void completeBuilding(int32_t buildingId);
    static int64_t completionSecond(int32_t buildingId);
    static std::string key(int32_t buildingId) { return std::to_string(buildingId); }
};

inline mgrBuilding::SaveInfo mgrBuilding::currSaveInfo;
