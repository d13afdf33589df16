#pragma once
// Role-type levels (role_type_level_db: every ant kind and the enemy kinds) and main-ant
// property levels (main_role_property_level_db), both raised with coins (item "2", reason
// 9) or for free; the ad offer of a property level with its 20 s throttle; the main ant's
// move speed; the count of main-ant ad speed-ups.
//
// Level changes queue "MSG_ROLE_TYPE_LEVEL_CHANGED" / "MSG_ROLE_PROPERTY_LEVEL_CHANGED"
// with two texts {type, level} (std::vector<std::string>). A missing table or row is
// logged once and reads as "no row".
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/config/db_d.h"
#include "game/state/ManagerBase.h"

class mgrMainRole : public ManagerBase<mgrMainRole> {
public:
    static constexpr const char* RECORD_KEY = "mgrMainRole";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        std::map<std::string, int32_t> roleType2LevelDict;
        std::map<std::string, int32_t> mainRolePropertyId2LevelDict;
        int32_t mainRoleAdSpeedUpCount = 0;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    using RoleRow = db_d::role_type_level_db;
    using PropertyRow = db_d::main_role_property_level_db;

    // Seconds that must pass between two offers of the property-up dialog.
    static constexpr int64_t SUPER_UP_POP_GAP = 20;
    static constexpr int32_t SUPER_UP_REQUIRED_BUILDING_ID = 8002;
    static constexpr const char* COIN_ITEM_ID = "2";
    static constexpr int32_t UPGRADE_COST_REASON = 9;

    // The rows of both tables grouped by type, in table order; rebuilt when the tables
    // are replaced.
    static const std::map<int32_t, std::vector<const RoleRow*>>& roleType2DatasDict();
    static const std::map<std::string, std::vector<const PropertyRow*>>& mainRolePropertyId2DatasDict();
    // Second at which the property-up dialog was last offered (not saved).
    static inline int64_t lastPopTime = 0;

    // ---- role types ----
    static int32_t getRoleTypeLevel(int32_t roleType);
    static void setRoleTypeLevel(int32_t roleType, int32_t level);
    // The row at the current level; for enemies (5) and gold guards (7) a non-zero roleId
    // also has to match the row's roleId.
    static const RoleRow* getCurrRoleTypeLevelData(int32_t roleType, int32_t roleId = 0);
    static const RoleRow* getNextRoleTypeLevelData(int32_t roleType, int32_t roleId = 0);
    static const RoleRow* getRoleTypeMaxLevelData(int32_t roleType);
    static bool tryUpgradeRoleType(int32_t roleType, bool bIgnoreCost);
    static bool containEnoughtLvupRole();

    // ---- main-ant properties (type as decimal text) ----
    static int32_t getCurrPropertyLevel(const std::string& propertyType);
    static void setCurrPropertyLevel(const std::string& propertyType, int32_t level);
    static const PropertyRow* getCurrPropertyLevelData(const std::string& propertyId);
    static const PropertyRow* getNextPropertyLevelData(const std::string& propertyId);
    static const PropertyRow* getPropertyMaxLevelData(const std::string& propertyId);
    static bool tryUpgradeProperty(const std::string& propertyType, bool bIgnoreCost);
    // Offers the ad upgrade of a property (1 carry count, 2 move speed) through the panel
    // queue, at most once every 20 s. With bTest only answers whether a next level exists.
    static bool tryShowSuperUpPropertyDialog(int32_t propertyId, bool bTest);

    // The main ant's speed: the role-type-1 row's propertyMoveSpeed raised by the owned
    // dresses, the move-speed property and a running ad speed-up; +6 with the developer
    // flag; +1.5 below 3 while super evolution runs. Read every frame; never fails.
    static float getPlayerMoveSpeed();

    static int32_t getMainRoleAdSpeedCount() { return currSaveInfo.mainRoleAdSpeedUpCount; }
    static void addMainRoleAdSpeedCount();

    static void resetStatics();

protected:
    void onManagerStart() override;

private:
    static void ensureGrouped();
    static const std::vector<const RoleRow*>* roleRows(int32_t roleType);
    static const std::vector<const PropertyRow*>* propertyRows(const std::string& propertyType);
    static int32_t coins();
    static bool payCoins(int32_t cost);
};

inline mgrMainRole::SaveInfo mgrMainRole::currSaveInfo;
