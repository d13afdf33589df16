/*
 * Runs the stock cycle of the trees, stored by building id text and then by index text.
 * downOneDiamond takes units and stamps the time when the last one goes; the timer's onCheckTick
 * calls tryGenDiamond, which compares that stamp with the wait and refills. The index is the
 * position in goldOutputItemArr, so reordering that array in the config would tie saved stocks to
 * other items. Lookups hand out pointers into the save record itself, so a write through them
 * changes what is saved next.
 */
#include "game/state/mgrDiamondTree.h"

#include <cmath>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrResearch.h"

namespace {

constexpr const char* kTreeTable = "diamond_tree_db";

const db_d::diamond_tree_db* treeRow(int32_t itemId) {
    if (!db::get_diamond_tree_db_map()) {
        ManagerLog::missingTable(kTreeTable);
        return nullptr;
    }
    const std::string key = std::to_string(itemId);
    const auto* r = db::get_diamond_tree_db(key);
    if (!r) ManagerLog::missingRow(kTreeTable, key);
    return r;
}

// The full stock of a refill with the current research.
int32_t fullCount(const db_d::diamond_tree_db& row, int32_t itemId) {
    const float maxCount = static_cast<float>(row.maxCount);
    if (itemId == 2) return static_cast<int32_t>(std::floor(mgrResearch::adaptResearchedValue(3, maxCount)));
    if (itemId == 1) return static_cast<int32_t>(std::floor(mgrResearch::adaptResearchedValue(10, maxCount)));
    return row.maxCount;
}

// The count serves as both stock and maximum, so the tree starts full. The zero stamp does not
// matter while units remain, because the refill check reads it only for an empty tree.
RecordDiamondTreeInfo makeTree(int32_t itemId, int32_t count, int32_t index) {
    RecordDiamondTreeInfo t;
    t.downItemId = itemId;
    t.currDiamondCount = count;
    t.maxDiamondCount = count;
    t.goldTreeIndex = index;
    t.lastGenDiamondTime = 0;
    return t;
}

}  // namespace

const engine::FieldList& mgrDiamondTree::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("treeDataDict", &S::treeDataDict),
        engine::field("goldGuardKillDict", &S::goldGuardKillDict),
        engine::field("currTreeLv", &S::currTreeLv),
    };
    return f;
}

void mgrDiamondTree::resetStatics() {
    bOpenedLvupDialog = false;
    bCanShowLvupDialog = false;
}

void mgrDiamondTree::onManagerStart() {
    // Comes before the timer because tryGenDiamond skips buildings that have no entry in
    // treeDataDict.
    createMissingTrees();
    saveRecord();
    mgrGame::addTimerLoopCallByParam(gameObject(), [](float) { onCheckTick(); }, nullptr, CHECK_INTERVAL_MS, 0, true);
}

void mgrDiamondTree::onCheckTick() {
    auto& s = currSaveInfo;
    // The counter wraps to 1 and is then incremented, so 10000 is followed by 2.
    if (s.tmpRecordId >= TICK_COUNTER_LIMIT) s.tmpRecordId = 1;
    s.tmpRecordId += 1;
    tryGenDiamond();
    saveRecord();
}

void mgrDiamondTree::createMissingTrees() {
    const auto* buildings = db::get_building_db_map();
    if (!buildings) {
        ManagerLog::missingTable("building_db");
        return;
    }
    for (const auto& [key, b] : *buildings) {
        // A building with an entry is left whole, so stocks and empty stamps survive a restart.
        if (b.buildingType != GOLD_MINE_BUILDING_TYPE || currSaveInfo.treeDataDict.count(key)) continue;
        if (!b.goldOutputItemArr || b.goldOutputItemArr->empty()) {
            ManagerLog::missingRow("building_db goldOutputItemArr", key);
            continue;
        }
        std::map<std::string, RecordDiamondTreeInfo> trees;
        const auto& items = *b.goldOutputItemArr;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto* row = treeRow(items[i]);
            if (!row) continue;
            // The first stock is the plain table maximum; research counts from the first refill
            // on. The key stays the array position even when an earlier item was skipped for want
            // of a row.
            trees[std::to_string(i)] = makeTree(items[i], row->maxCount, static_cast<int32_t>(i));
        }
        currSaveInfo.treeDataDict[key] = std::move(trees);
    }
}

void mgrDiamondTree::tryGenDiamond() {
    const auto* buildings = db::get_building_db_map();
    if (!buildings) return;
    // Read once, so all trees in this pass are judged against the same moment.
    const int64_t now = Tools::nowSecond();
    bool changed = false;
    for (const auto& [key, b] : *buildings) {
        auto found = currSaveInfo.treeDataDict.find(key);
        if (found == currSaveInfo.treeDataDict.end() || !b.goldOutputItemArr) continue;
        auto& trees = found->second;
        const auto& items = *b.goldOutputItemArr;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto* row = treeRow(items[i]);
            if (!row) continue;
            const int32_t full = fullCount(*row, items[i]);
            const std::string index = std::to_string(i);
            auto t = trees.find(index);
            // Happens when the entry was made while this item had no row, or before the array
            // grew. Unlike in createMissingTrees, the new tree starts with the researched stock.
            if (t == trees.end()) {
                t = trees.emplace(index, makeTree(items[i], full, static_cast<int32_t>(i))).first;
                changed = true;
            }
            const auto wait = static_cast<int64_t>(
                std::floor(mgrResearch::adaptResearchedValue(8, static_cast<float>(row->fullGapTime))));
            RecordDiamondTreeInfo& tree = t->second;
            // A tree that still holds units is not topped up, even after research raises the
            // maximum. With a wait of 300, one emptied at 1000 is left alone at 1299 and refilled
            // by the first check at 1300 or later.
            if (tree.currDiamondCount <= 0 && now - tree.lastGenDiamondTime >= wait) {
                tree.currDiamondCount = full;
                tree.maxDiamondCount = full;
                tree.lastGenDiamondTime = now;
                // Sent per tree, so two trees of one building refilled in the same pass send the
                // same key twice.
                MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_DIAMOND_TREE_FULL_COUNT, key);
                changed = true;
            }
        }
    }
    // Lets a direct call save its own changes; onCheckTick saves afterwards in either case because
    // its counter moved.
    if (changed) saveRecord();
}

// The pointer stays valid when other trees are added, since std::map does not move its elements,
// but not once its own entry is erased or replaced.
RecordDiamondTreeInfo* mgrDiamondTree::getTreeInfoByBuildingId(int32_t buildingId, int32_t goldTreeIndex) {
    auto b = currSaveInfo.treeDataDict.find(std::to_string(buildingId));
    if (b == currSaveInfo.treeDataDict.end()) return nullptr;
    auto t = b->second.find(std::to_string(goldTreeIndex));
    return t == b->second.end() ? nullptr : &t->second;
}

int32_t mgrDiamondTree::getCurrDiamondCount(int32_t buildingId, int32_t goldTreeIndex) {
    const RecordDiamondTreeInfo* t = getTreeInfoByBuildingId(buildingId, goldTreeIndex);
    return t ? t->currDiamondCount : 0;
}

void mgrDiamondTree::downOneDiamond(int32_t buildingId, int32_t goldTreeIndex) {
    RecordDiamondTreeInfo* t = getTreeInfoByBuildingId(buildingId, goldTreeIndex);
    if (!t || t->currDiamondCount <= 0) return;
    t->currDiamondCount = std::max(0, t->currDiamondCount - 1);
    // The wait runs from the last unit, not the first: taking 4 of 5 units starts no refill.
    if (t->currDiamondCount == 0) t->lastGenDiamondTime = Tools::nowSecond();
    saveRecord();
}

bool mgrDiamondTree::isGoldGuardKilled(int32_t buildingId) {
    auto it = currSaveInfo.goldGuardKillDict.find(std::to_string(buildingId));
    return it != currSaveInfo.goldGuardKillDict.end() && it->second;
}

void mgrDiamondTree::markGoldGuardKilled(int32_t buildingId) {
    // Repeated reports of the same guard cost no further save.
    if (isGoldGuardKilled(buildingId)) return;
    currSaveInfo.goldGuardKillDict[std::to_string(buildingId)] = true;
    saveRecord();
}
