#pragma once
// The main ant's dresses (weapons, wings, skins, vehicles: CHERRY_DRESS_TYPE 1 to 4, rows
// of cherry_dress_shape_db): owned ids per type in the order obtained, the worn id per
// type, trial marks and the number of skins bought with diamonds. Owning a dress wears
// it. Every change of the worn dress queues "MSG_DRESS_TYPE_USING_DRESS_CHANGED" with the
// dress type as decimal text. At start every default dress not owned yet is given.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/state/ManagerBase.h"

class mgrCherryTree : public ManagerBase<mgrCherryTree> {
public:
    static constexpr const char* RECORD_KEY = "mgrCherryTree";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        std::map<std::string, std::vector<std::string>> ownedDressType2AllIdsDict;
        std::map<std::string, int32_t> ownedDressType2UsingPartIdDict;
        std::map<std::string, int32_t> trialingDressPartIdDict;
        std::map<std::string, int32_t> historyTrialedDressPartIdDict;
        int32_t diamondBoughtSkinCount = 0;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    // Declared with the manager; no operation uses them.
    static constexpr int32_t TRIAL_WEAPON_ID = 101;
    static constexpr int32_t OPEN_BOX_DRESS_ITEM_RATIO = 5;
    static constexpr int32_t ENTER_BATTLE_AREA_NEED_CHERRY_LV = 16;
    static constexpr int32_t OUTPUT_HEART_TIME_SEC_GAP = 6;

    // Gives a dress; with bTrial it is also put on trial (and into the trial history).
    static void directOwnDress(int32_t dressId, bool bTrial);
    // Adds the id to its type's owned list when absent, wears it, saves. Nothing for an id
    // without a row.
    static void addDress(const std::string& dressId);
    // Removes the id from its type's list; when it was worn, the last id left is worn (0
    // when none is left). Saves.
    static void removeDress(const std::string& dressId);
    // Ends a trial (saving when it was on trial); with bDeleteOwnData also removes the dress.
    static void removeTrialingPartId(int32_t equipId, bool bDeleteOwnData);
    // Sets the worn dress of a type, queues the change event, saves.
    static void markUsingPartIdByDressType(int32_t dressType, int32_t dressId);
    static int32_t getUsingPartIdByDressType(int32_t dressType);
    static bool isTrialingPartId(int32_t equipId);
    static bool isHistoryTrialedPartId(int32_t equipId);
    // False for an empty id or one without a row.
    static bool isOwnedDress(const std::string& dressId);
    static void addDiamondBoughtSkinCount();
    // 30, 60, 90, ... diamonds for the next skin.
    static int32_t getCurrDiamondBuySkinCost();

protected:
    void onManagerStart() override;
};

inline mgrCherryTree::SaveInfo mgrCherryTree::currSaveInfo;
