/*
 * Looks up level rows for role types and main-ant properties, and raises the saved levels against
 * coins. ensureGrouped sorts the rows of both tables by type into one shared Groups, and the row
 * lookups go through it, so it is rebuilt before use whenever the table serial changes. An upgrade
 * finds the row one level up, pays, stores the level and reports a statistic. getPlayerMoveSpeed
 * combines the current rows with dresses and items, and tryShowSuperUpPropertyDialog offers a
 * property upgrade under a time limit.
 */
#include "game/state/mgrMainRole.h"

#include <typeindex>

#include "framework/config/db.h"
#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/channel/GameStatistics.h"
#include "game/state/mItem.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrBuilding.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrDebug.h"
#include "game/ui/dialogs/PanelAdMainPropertyUpDialog.h"

namespace {

constexpr const char* kRoleTable = "role_type_level_db";
constexpr const char* kPropertyTable = "main_role_property_level_db";

// The grouped rows and the tables they were built from.
struct Groups {
    uint64_t builtFor = 0;  // the serial of the tables
    // Tells a fresh, empty Groups from one built while the serial was 0.
    bool built = false;
    // The pointers refer to rows owned by the loaded tables and are valid only as long as those
    // tables; builtFor guards that.
    std::map<int32_t, std::vector<const mgrMainRole::RoleRow*>> roles;
    // Keyed by decimal text, because the saved property levels and the callers use text ids.
    std::map<std::string, std::vector<const mgrMainRole::PropertyRow*>> properties;
    // Rows already found by getCurrRoleTypeLevelData, by what the search depends on:
    // the role type, the role id it had to match (0 when none) and the level.
    struct FoundRow {
        int32_t roleType;
        int32_t roleId;
        // Being part of the key, a changed level misses the older entry, so a level-up needs no
        // clearing.
        int32_t level;
        const mgrMainRole::RoleRow* row;
    };
    std::vector<FoundRow> foundRows;
};

Groups& groups() {
    static Groups g;
    return g;
}

// A type never stored reads as level 0, without adding an entry.
int32_t storedLevel(const std::map<std::string, int32_t>& dict, const std::string& key) {
    auto it = dict.find(key);
    return it == dict.end() ? 0 : it->second;
}

std::string levelKey(std::string_view kind, const std::string& type, int32_t level) {
    return std::string(kind) + " " + type + " level " + std::to_string(level);
}

// The first row of `rows` at `level` accepted by `accept`.
template <class Row, class Accept>
const Row* rowAtLevel(const std::vector<const Row*>* rows, int32_t level, Accept accept) {
    // A null list means the type has no rows, which gives the same answer as no row at that level.
    if (!rows) return nullptr;
    for (const Row* r : *rows)
        if (r->level == level && accept(*r)) return r;
    return nullptr;
}

// Rows at level 0 or below are ignored, and on a tie the first one stays: levels 0, 1, 3, 3 give
// the first 3. Null when no row has a positive level.
template <class Row>
const Row* maxLevelRow(const std::vector<const Row*>* rows) {
    if (!rows) return nullptr;
    const Row* best = nullptr;
    for (const Row* r : *rows)
        if (r->level > 0 && (!best || r->level > best->level)) best = r;
    return best;
}

// The reset swaps in an empty Groups, so built is false and the next lookup groups the tables
// again.
const bool kReset = engine::StaticReset::add("mgrMainRole.groups", [] { groups() = Groups{}; });

}  // namespace

const engine::FieldList& mgrMainRole::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("roleType2LevelDict", &S::roleType2LevelDict),
        engine::field("mainRolePropertyId2LevelDict", &S::mainRolePropertyId2LevelDict),
        engine::field("mainRoleAdSpeedUpCount", &S::mainRoleAdSpeedUpCount),
    };
    return f;
}

// With 0 here the next offer passes the time limit at once.
void mgrMainRole::resetStatics() { lastPopTime = 0; }

void mgrMainRole::onManagerStart() {
    (void)kReset;
    // Groups early, so a missing table is logged at start; later calls return after comparing the
    // serial.
    ensureGrouped();
}

// ---- grouping ----

void mgrMainRole::ensureGrouped() {
    Groups& g = groups();
    if (g.built && g.builtFor == db::loadedTablesSerial()) return;
    // Replaces everything, foundRows included, since its pointers lead into the old tables too.
    g = Groups{};
    // Set even if a table turns out to be missing: its group stays empty and is not tried again
    // until the serial changes.
    g.built = true;
    g.builtFor = db::loadedTablesSerial();
    if (const auto* roles = db::get_role_type_level_db_map()) {
        // The binding is a reference, so &r is the address of the row inside the table, not of a
        // copy.
        for (const auto& [key, r] : *roles) g.roles[r.roleType].push_back(&r);
    } else {
        ManagerLog::missingTable(kRoleTable);
    }
    if (const auto* props = db::get_main_role_property_level_db_map()) {
        for (const auto& [key, r] : *props) g.properties[std::to_string(r.propertyType)].push_back(&r);
    } else {
        ManagerLog::missingTable(kPropertyTable);
    }
}

const std::map<int32_t, std::vector<const mgrMainRole::RoleRow*>>& mgrMainRole::roleType2DatasDict() {
    ensureGrouped();
    return groups().roles;
}

const std::map<std::string, std::vector<const mgrMainRole::PropertyRow*>>& mgrMainRole::mainRolePropertyId2DatasDict() {
    ensureGrouped();
    return groups().properties;
}

// The returned list lives inside Groups; do not keep it across a table reload. Null when the type
// has no rows.
const std::vector<const mgrMainRole::RoleRow*>* mgrMainRole::roleRows(int32_t roleType) {
    const auto& all = roleType2DatasDict();
    auto it = all.find(roleType);
    return it == all.end() ? nullptr : &it->second;
}

const std::vector<const mgrMainRole::PropertyRow*>* mgrMainRole::propertyRows(const std::string& propertyType) {
    const auto& all = mainRolePropertyId2DatasDict();
    auto it = all.find(propertyType);
    return it == all.end() ? nullptr : &it->second;
}

// ---- role types ----

int32_t mgrMainRole::getRoleTypeLevel(int32_t roleType) {
    return storedLevel(currSaveInfo.roleType2LevelDict, std::to_string(roleType));
}

void mgrMainRole::setRoleTypeLevel(int32_t roleType, int32_t level) {
    currSaveInfo.roleType2LevelDict[std::to_string(roleType)] = level;
    // The level is stored and saved before the event goes out, so a listener that reads it back
    // gets the new one. It is not checked against the table.
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_TYPE_LEVEL_CHANGED,
                                      std::vector<std::string>{std::to_string(roleType), std::to_string(level)});
}

// Searches foundRows first and the grouped rows only on a miss, then remembers the hit, which
// spares repeated callers such as getPlayerMoveSpeed the full search.
const mgrMainRole::RoleRow* mgrMainRole::getCurrRoleTypeLevelData(int32_t roleType, int32_t roleId) {
    const int32_t level = getRoleTypeLevel(roleType);
    const bool matchRole = roleId != 0 && (roleType == 5 || roleType == 7);
    // An id that plays no part is stored as 0, so type 1 asked with roleId 12 or 0 shares one
    // entry.
    const int32_t matchedId = matchRole ? roleId : 0;
    // Must run before foundRows is read; otherwise a row of replaced tables could be returned.
    ensureGrouped();
    auto& found = groups().foundRows;
    for (const auto& f : found)
        if (f.roleType == roleType && f.roleId == matchedId && f.level == level) return f.row;
    const std::string roleIdText = std::to_string(roleId);
    const RoleRow* r = rowAtLevel(roleRows(roleType), level, [&](const RoleRow& row) {
        // A row without a roleId never matches a requested one.
        return !matchRole || (row.roleId && *row.roleId == roleIdText);
    });
    if (!r) {
        // Not kept: every search for a missing row goes to the log.
        ManagerLog::missingRow(kRoleTable, levelKey("roleType", std::to_string(roleType), level) +
                                               (matchRole ? " roleId " + roleIdText : ""));
        return r;
    }
    found.push_back({roleType, matchedId, level, r});
    return r;
}

const mgrMainRole::RoleRow* mgrMainRole::getNextRoleTypeLevelData(int32_t roleType, int32_t) {
    // Looks for exactly the current level + 1, so a gap in the table ends the upgrades. The role
    // id is ignored, and no row is the normal answer at the top level, hence no log entry.
    return rowAtLevel(roleRows(roleType), getRoleTypeLevel(roleType) + 1, [](const RoleRow&) { return true; });
}

const mgrMainRole::RoleRow* mgrMainRole::getRoleTypeMaxLevelData(int32_t roleType) {
    return maxLevelRow(roleRows(roleType));
}

int32_t mgrMainRole::coins() {
    return mItem::Inst ? mItem::Inst->getItemAmount(COIN_ITEM_ID, true) : 0;
}

bool mgrMainRole::payCoins(int32_t cost) {
    // The balance is tested before anything is taken, so a refusal costs nothing. Without an
    // inventory coins() is 0 and any positive cost is refused.
    if (coins() < cost) {
        mgrAlert::alertText("钱不够~");
        return false;
    }
    if (mItem::Inst) mItem::Inst->subItem(COIN_ITEM_ID, cost, UPGRADE_COST_REASON);
    return true;
}

bool mgrMainRole::tryUpgradeRoleType(int32_t roleType, bool bIgnoreCost) {
    const RoleRow* next = getNextRoleTypeLevelData(roleType, 0);
    // Tested before paying, so no coins are lost at the top level.
    if (!next) return false;
    // payCoins takes the coins as a side effect; the short circuit keeps it from running for a
    // free upgrade.
    if (!bIgnoreCost && !payCoins(next->upgradeCost)) return false;
    setRoleTypeLevel(roleType, next->level);
    GameStatistics::statisCommonEvent(next->pointId.value_or(""), "0", "0");
    return true;
}

bool mgrMainRole::containEnoughtLvupRole() {
    const int32_t have = coins();
    // One affordable type is enough: with 100 coins and next costs of 150 and 80 the answer is
    // true. Nothing is paid, and the order of the types does not affect the result.
    for (int32_t type : {1, 2, 4, 3}) {
        const RoleRow* next = getNextRoleTypeLevelData(type, 0);
        if (next && have >= next->upgradeCost) return true;
    }
    return false;
}

// ---- properties ----

int32_t mgrMainRole::getCurrPropertyLevel(const std::string& propertyType) {
    return storedLevel(currSaveInfo.mainRolePropertyId2LevelDict, propertyType);
}

void mgrMainRole::setCurrPropertyLevel(const std::string& propertyType, int32_t level) {
    currSaveInfo.mainRolePropertyId2LevelDict[propertyType] = level;
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_PROPERTY_LEVEL_CHANGED,
                                      std::vector<std::string>{propertyType, std::to_string(level)});
}

const mgrMainRole::PropertyRow* mgrMainRole::getCurrPropertyLevelData(const std::string& propertyId) {
    const int32_t level = getCurrPropertyLevel(propertyId);
    const PropertyRow* r = rowAtLevel(propertyRows(propertyId), level, [](const PropertyRow&) { return true; });
    // Logged, unlike a missing next row, because the current level is expected to have one.
    if (!r) ManagerLog::missingRow(kPropertyTable, levelKey("propertyType", propertyId, level));
    return r;
}

const mgrMainRole::PropertyRow* mgrMainRole::getNextPropertyLevelData(const std::string& propertyId) {
    return rowAtLevel(propertyRows(propertyId), getCurrPropertyLevel(propertyId) + 1,
                      [](const PropertyRow&) { return true; });
}

const mgrMainRole::PropertyRow* mgrMainRole::getPropertyMaxLevelData(const std::string& propertyId) {
    return maxLevelRow(propertyRows(propertyId));
}

bool mgrMainRole::tryUpgradeProperty(const std::string& propertyType, bool bIgnoreCost) {
    const PropertyRow* next = getNextPropertyLevelData(propertyType);
    if (!next) return false;
    // A cost of 0 or less skips payCoins entirely, so neither the balance nor the alert comes into
    // play.
    if (next->upgradeCost > 0 && !bIgnoreCost && !payCoins(next->upgradeCost)) return false;
    setCurrPropertyLevel(propertyType, next->level);
    GameStatistics::statisCommonEvent(next->pointId.value_or(""), "0", "0");
    return true;
}

// The conditions run from the config switch through the building and open panels to the next
// level; the time limit comes last, so a refusal for another reason does not use it up.
bool mgrMainRole::tryShowSuperUpPropertyDialog(int32_t propertyId, bool bTest) {
    if (db::tez_db::b_auto_pop_main_role_carry_speed_ad != 1) return false;
    if (!mgrBuilding::isUnlockedBuildingId(SUPER_UP_REQUIRED_BUILDING_ID)) return false;
    if (Director::findPanel<PanelAdMainPropertyUpDialog>()) return false;
    // One still waiting its turn in the panel queue counts as open.
    const std::type_index type(typeid(PanelAdMainPropertyUpDialog));
    for (const auto& waiting : Director::waitOpenPanelQueueList)
        if (waiting.panelType == type && waiting.panel) return false;

    const PropertyRow* next = getNextPropertyLevelData(std::to_string(propertyId));
    // A test call leaves here, before lastPopTime is touched, so it never delays a real offer.
    if (bTest || !next) return next != nullptr;

    const int64_t now = Tools::nowSecond();
    // After an offer at second 100, second 119 is refused and 120 allowed. The limit is shared by
    // all property ids.
    if (now - lastPopTime < SUPER_UP_POP_GAP) return false;
    lastPopTime = now;
    Director::openPanelByQuene<PanelAdMainPropertyUpDialog>(PanelAdMainPropertyUpDialogContext{propertyId});
    return true;
}

// ---- move speed and ad speed-ups ----

float mgrMainRole::getPlayerMoveSpeed() {
    mItem* items = mItem::Inst;
    // Adds half of the base speed when the amount of item "511" is 0 or less; without an inventory
    // there is no bonus.
    const float bonusAd = (items && items->getItemAmount("511") <= 0) ? 0.5f : 0.0f;

    const PropertyRow* propRow = getCurrPropertyLevelData("2");
    // A missing row counts as no bonus, so the speed can still be computed.
    const float prop = propRow ? static_cast<float>(propRow->targetValue) : 0.0f;

    const RoleRow* roleRow = getCurrRoleTypeLevelData(1, 0);
    const float base = roleRow ? roleRow->propertyMoveSpeed : 0.0f;

    int32_t dress = 0;
    if (const auto* dresses = db::get_cherry_dress_shape_db_map()) {
        // The bonuses of all owned dresses add up as whole percents.
        for (const auto& [key, r] : *dresses)
            if (r.speedRatioAdd != 0 && mgrCherryTree::isOwnedDress(key)) dress += r.speedRatioAdd;
    }

    // The bonuses are summed before multiplying: base 4, dresses 20, ad 0.5 and property 30 give 4
    // * (0.2 + 0.5 + 0.3 + 1) = 8.
    float speed = base * (static_cast<float>(dress) / 100.0f + bonusAd + prop / 100.0f + 1.0f);
    if (mgrDebug::bSpeedPlayer) speed += 6.0f;
    // Compares the speed after all other additions, so 2.5 becomes 4, while a speed of exactly 3
    // stays.
    if (speed < 3.0f && items && items->getItemAmount("512") <= 0) speed += 1.5f;
    return speed;
}

void mgrMainRole::addMainRoleAdSpeedCount() {
    currSaveInfo.mainRoleAdSpeedUpCount += 1;
    saveRecord();
}
