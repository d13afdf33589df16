#pragma once
// The money trees of the gold mines (building type 23): one tree per entry of the
// building's goldOutputItemArr, holding units of that item (diamond_tree_db row of the
// item id). Units are knocked off one at a time; an emptied tree refills to full once
// fullGapTime seconds (shortened by research 8) have passed on the wall clock, found by a
// check every 2 s of game time on the shared timer loop, which queues
// "MSG_DIAMOND_TREE_FULL_COUNT" with the building id text. Research 3 (coin trees, "2")
// and 10 (diamond trees, "1") raise the full stock of a refill. Also remembers which gold
// guards were killed.
#include <cstdint>
#include <map>
#include <string>

#include "game/state/ManagerBase.h"
#include "game/state/records/StateRecords.h"

class mgrDiamondTree : public ManagerBase<mgrDiamondTree> {
public:
    static constexpr const char* RECORD_KEY = "mgrDiamondTree";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        std::map<std::string, std::map<std::string, RecordDiamondTreeInfo>> treeDataDict;
        std::map<std::string, bool> goldGuardKillDict;
        int32_t currTreeLv = 0;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    static constexpr int32_t GOLD_MINE_BUILDING_TYPE = 23;
    static constexpr int64_t CHECK_INTERVAL_MS = 2000;
    static constexpr int32_t TICK_COUNTER_LIMIT = 10000;
    // Declared with the manager; nothing writes or reads them.
    static inline bool bOpenedLvupDialog = false;
    static inline bool bCanShowLvupDialog = false;

    // The tree, null when the building or the index has none.
    static RecordDiamondTreeInfo* getTreeInfoByBuildingId(int32_t buildingId, int32_t goldTreeIndex);
    static int32_t getCurrDiamondCount(int32_t buildingId, int32_t goldTreeIndex);
    // Takes one unit; the tree that becomes empty stamps now. Saves; nothing for a
    // missing or empty tree.
    static void downOneDiamond(int32_t buildingId, int32_t goldTreeIndex);
    static bool isGoldGuardKilled(int32_t buildingId);
    static void markGoldGuardKilled(int32_t buildingId);
    // The refill check over every gold mine with trees; gives missing trees, full.
    static void tryGenDiamond();

    static void resetStatics();

protected:
    void onManagerStart() override;

private:
    // Trees for every gold mine that has none yet.
    static void createMissingTrees();
    static void onCheckTick();
};

inline mgrDiamondTree::SaveInfo mgrDiamondTree::currSaveInfo;
