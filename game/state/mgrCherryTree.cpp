/*
 * Keeps the owned, worn and trial entries of the save record in step with the dress table. Owned
 * lists and worn ids are both filed under the type found in a dress's row, so an id without a row
 * never reaches either of them. Giving runs from directOwnDress to addDress to
 * markUsingPartIdByDressType, and removal ends in the same last call when the worn dress goes.
 * Owned lists hold ids as text while the worn and trial maps hold integers, which is why toId and
 * std::to_string appear at each crossing.
 */
#include "game/state/mgrCherryTree.h"

#include <algorithm>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"

namespace {

constexpr const char* kTable = "cherry_dress_shape_db";

// A missing table and a missing row are logged separately, but both give null, so callers need one
// test.
const db_d::cherry_dress_shape_db* dressRow(const std::string& dressId) {
    if (!db::get_cherry_dress_shape_db_map()) {
        ManagerLog::missingTable(kTable);
        return nullptr;
    }
    const auto* r = db::get_cherry_dress_shape_db(dressId);
    if (!r) ManagerLog::missingRow(kTable, dressId);
    return r;
}

// std::stol reads a leading number and ignores what follows, so "12ab" gives 12. Text without one,
// or out of range, throws and becomes 0, the value that also means nothing is worn.
int32_t toId(const std::string& text) {
    try {
        return static_cast<int32_t>(std::stol(text));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

const engine::FieldList& mgrCherryTree::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("ownedDressType2AllIdsDict", &S::ownedDressType2AllIdsDict),
        engine::field("ownedDressType2UsingPartIdDict", &S::ownedDressType2UsingPartIdDict),
        engine::field("trialingDressPartIdDict", &S::trialingDressPartIdDict),
        engine::field("historyTrialedDressPartIdDict", &S::historyTrialedDressPartIdDict),
        engine::field("diamondBoughtSkinCount", &S::diamondBoughtSkinCount),
    };
    return f;
}

void mgrCherryTree::onManagerStart() {
    if (const auto* table = db::get_cherry_dress_shape_db_map()) {
        for (const auto& [key, r] : *table) {
            // Giving a dress also wears it, so skipping owned defaults keeps a restart from
            // replacing the player's worn dress.
            if (!r.bDefaultOwn || isOwnedDress(key)) continue;
            directOwnDress(toId(key), false);
        }
    } else {
        ManagerLog::missingTable(kTable);
    }
    saveRecord();
}

void mgrCherryTree::directOwnDress(int32_t dressId, bool bTrial) {
    const std::string key = std::to_string(dressId);
    // A dress already on trial leaves both maps as they are. The history entry outlives the trial,
    // since removeTrialingPartId erases only the running one.
    if (bTrial && !isTrialingPartId(dressId)) {
        currSaveInfo.trialingDressPartIdDict[key] = dressId;
        if (!isHistoryTrialedPartId(dressId)) currSaveInfo.historyTrialedDressPartIdDict[key] = dressId;
    }
    addDress(key);
}

void mgrCherryTree::addDress(const std::string& dressId) {
    const auto* r = dressRow(dressId);
    if (!r) return;
    auto& list = currSaveInfo.ownedDressType2AllIdsDict[std::to_string(r->type)];
    // An id owned already keeps its place in the list but is worn again: with 101 and 102 owned,
    // adding 101 leaves the order and wears 101.
    if (std::find(list.begin(), list.end(), dressId) == list.end()) list.push_back(dressId);
    markUsingPartIdByDressType(r->type, toId(dressId));
    saveRecord();
}

void mgrCherryTree::removeDress(const std::string& dressId) {
    const auto* r = dressRow(dressId);
    if (!r) return;
    const std::string type = std::to_string(r->type);
    auto it = currSaveInfo.ownedDressType2AllIdsDict.find(type);
    if (it != currSaveInfo.ownedDressType2AllIdsDict.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), dressId), list.end());
        // Compared after the erase, so list.back() is the newest dress remaining. With 101, 102,
        // 103 owned and 103 worn, removing 103 wears 102; removing 101 instead changes no worn id
        // and sends no event.
        if (getUsingPartIdByDressType(r->type) == toId(dressId))
            markUsingPartIdByDressType(r->type, list.empty() ? 0 : toId(list.back()));
    }
    saveRecord();
}

void mgrCherryTree::removeTrialingPartId(int32_t equipId, bool bDeleteOwnData) {
    if (currSaveInfo.trialingDressPartIdDict.erase(std::to_string(equipId)) > 0) saveRecord();
    if (bDeleteOwnData) removeDress(std::to_string(equipId));
}

void mgrCherryTree::markUsingPartIdByDressType(int32_t dressType, int32_t dressId) {
    const std::string type = std::to_string(dressType);
    // Stored before the event goes out, so a listener that asks for the worn id gets the new one.
    currSaveInfo.ownedDressType2UsingPartIdDict[type] = dressId;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_DRESS_TYPE_USING_DRESS_CHANGED, type);
    saveRecord();
}

int32_t mgrCherryTree::getUsingPartIdByDressType(int32_t dressType) {
    auto it = currSaveInfo.ownedDressType2UsingPartIdDict.find(std::to_string(dressType));
    return it == currSaveInfo.ownedDressType2UsingPartIdDict.end() ? 0 : it->second;
}

bool mgrCherryTree::isTrialingPartId(int32_t equipId) {
    return currSaveInfo.trialingDressPartIdDict.count(std::to_string(equipId)) != 0;
}

bool mgrCherryTree::isHistoryTrialedPartId(int32_t equipId) {
    return currSaveInfo.historyTrialedDressPartIdDict.count(std::to_string(equipId)) != 0;
}

bool mgrCherryTree::isOwnedDress(const std::string& dressId) {
    // Tested before the lookup so that an empty id is not logged as a missing row.
    if (dressId.empty()) return false;
    const auto* r = dressRow(dressId);
    if (!r) return false;
    auto it = currSaveInfo.ownedDressType2AllIdsDict.find(std::to_string(r->type));
    if (it == currSaveInfo.ownedDressType2AllIdsDict.end()) return false;
    return std::find(it->second.begin(), it->second.end(), dressId) != it->second.end();
}

void mgrCherryTree::addDiamondBoughtSkinCount() {
    currSaveInfo.diamondBoughtSkinCount += 1;
    saveRecord();
}

// The count covers purchases already made, so read the price before addDiamondBoughtSkinCount:
// with 2 bought it is 90, and after the increment 120.
int32_t mgrCherryTree::getCurrDiamondBuySkinCost() { return 30 + 30 * currSaveInfo.diamondBoughtSkinCount; }
