#pragma once
// The egg slots of the incubator buildings. A slot (an egg hole's index) fills with eggs
// (1 needed, 3 for a super slot); incubation then runs on the wall clock until the
// slot's time of building_db.incubateAntTimeArr has passed; a 1000 ms check on the
// shared game timer loop (game time, so it pauses with the game) hatches every slot whose
// completion millisecond has passed, also one that passed while the game was closed, and
// queues "MSG_BUILDING_INDEX_INCUBATE_COMPLETED" with {building id, slot index} as two
// texts (std::vector<std::string>).
//
// Building ids are decimal text, slot indexes int32. Every operation that takes a
// building id creates its record when missing, except isUnlockedAntIndex,
// isSuperAntShowed and markSuperAntShowed; a record created by a query is stored with the
// next save. Completion times are computed in 64 bits.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/state/ManagerBase.h"
#include "game/state/records/StateRecords.h"

class mgrIncubateBuilding : public ManagerBase<mgrIncubateBuilding> {
public:
    static constexpr const char* RECORD_KEY = "mgrIncubateBuilding";
    static constexpr int64_t CHECK_INTERVAL_MS = 1000;
    // One ad takes 30 minutes off an incubating slot.
    static constexpr int64_t AD_SPEED_UP_MS = 1800000;
    static constexpr int32_t SUPER_EGG_COUNT = 3;
    static constexpr int32_t NORMAL_EGG_COUNT = 1;

    struct SaveInfo {
        std::map<std::string, RecordBuildingInfo> buildingDataDict;
        std::map<std::string, std::vector<int32_t>> buildingSuperAntShowDict;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    // Slots found hatched by the current check: building id -> slot -> true.
    static inline std::map<std::string, std::map<int32_t, bool>> dictBuildCompleted;

    static void addDropedEgg(const std::string& buildingId, int32_t index, int32_t deltaCount);
    static int32_t getDropedEgg(const std::string& buildingId, int32_t index);
    static int32_t getIncubateEggCount(bool bSuper) { return bSuper ? SUPER_EGG_COUNT : NORMAL_EGG_COUNT; }
    static bool isEnoughEggUnlockAntIndex(const std::string& buildingId, int32_t index, bool bSuper);
    // Stores now (ms) + the slot's incubation seconds x 1000 when the slot has no
    // completion time; a slot outside the row's list (or a missing row) is logged and
    // left alone.
    static void markBuildingStartBuildAntIndex(const std::string& buildingId, int32_t index);
    static bool isBuildingAntIndex(const std::string& buildingId, int32_t index);
    // Whole seconds until hatching (rounded up, not below 0); 0 when not incubating.
    static int32_t getBuildingAntIndexCompleteLeftSecTime(const std::string& buildingId, int32_t index);
    static void speedUpBuildAntIndexTime(const std::string& buildingId, int32_t index);
    static void markBuildingUnlockAntIndex(const std::string& buildingId, int32_t index);
    static bool isUnlockedAntIndex(const std::string& buildingId, int32_t index);
    static bool isSuperAntShowed(const std::string& buildingId, int32_t index);
    static void markSuperAntShowed(const std::string& buildingId, int32_t index);
    static int32_t getToaalDropedEggCount();
    // Hatched slots of the buildings whose incubateAntId is antId (records of ids without
    // a building_db row are skipped).
    static int32_t getIncubateAntCountById(int32_t antId);
    static int32_t getIncubateAntCount();

    // Hatches every slot whose completion millisecond has passed.
    static void checkBuildCompleteTime();

    // The loaded (or empty) record is saved once right away.
    static void afterLoadRecord() { saveRecord(); }
    static void resetStatics();

protected:
    void onManagerStart() override;

private:
    static RecordBuildingInfo& record(const std::string& buildingId);
    static const RecordBuildingInfo* findRecord(const std::string& buildingId);
    static std::string indexKey(int32_t index) { return std::to_string(index); }
    static inline std::string checkTimerId_;
};

inline mgrIncubateBuilding::SaveInfo mgrIncubateBuilding::currSaveInfo;
