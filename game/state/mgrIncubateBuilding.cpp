/*
 * Follows a slot from its first egg to the hatched ant, all inside currSaveInfo, where a
 * building's record holds one map per stage keyed by the slot index as text. addDropedEgg changes
 * the egg count, markBuildingStartBuildAntIndex stores an end time, and the timer set up in
 * onManagerStart runs checkBuildCompleteTime, which hands due slots to markBuildingUnlockAntIndex.
 * That call moves the slot from the time map to the unlocked map. Starting does not look at the
 * eggs, so isEnoughEggUnlockAntIndex has to be asked beforehand.
 */
#include "game/state/mgrIncubateBuilding.h"

#include <algorithm>
#include <cmath>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/state/mgrGame.h"

const engine::FieldList& mgrIncubateBuilding::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("buildingDataDict", &S::buildingDataDict),
        engine::field("buildingSuperAntShowDict", &S::buildingSuperAntShowDict),
    };
    return f;
}

void mgrIncubateBuilding::onManagerStart() {
    checkTimerId_ = mgrGame::addTimerLoopCallByParam(
        this, [](float) { checkBuildCompleteTime(); }, nullptr, CHECK_INTERVAL_MS, 0, true);
}

// Drops only the state that is not saved; currSaveInfo is left as it is.
void mgrIncubateBuilding::resetStatics() {
    dictBuildCompleted.clear();
    checkTimerId_.clear();
}

RecordBuildingInfo& mgrIncubateBuilding::record(const std::string& buildingId) {
    // try_emplace adds a default record only when the id is absent. The returned reference stays
    // usable while other buildings are added, because std::map does not move its elements.
    auto [it, made] = currSaveInfo.buildingDataDict.try_emplace(buildingId);
    if (made) noteChange();  // readers make one too, and do not save it
    return it->second;
}

const RecordBuildingInfo* mgrIncubateBuilding::findRecord(const std::string& buildingId) {
    auto it = currSaveInfo.buildingDataDict.find(buildingId);
    return it == currSaveInfo.buildingDataDict.end() ? nullptr : &it->second;
}

void mgrIncubateBuilding::addDropedEgg(const std::string& buildingId, int32_t index, int32_t deltaCount) {
    auto& count = record(buildingId).dropedEggIndexDict[indexKey(index)];
    // Added in 64 bits and then clamped, so 2147483647 + 1 stays 2147483647 instead of
    // overflowing. A negative delta takes eggs away, and the count has no floor at 0.
    const int64_t sum = static_cast<int64_t>(count) + deltaCount;
    count = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    saveRecord();
}

int32_t mgrIncubateBuilding::getDropedEgg(const std::string& buildingId, int32_t index) {
    const auto& eggs = record(buildingId).dropedEggIndexDict;
    // find rather than [], so asking about a slot without eggs gives 0 and adds no entry for the
    // slot.
    auto it = eggs.find(indexKey(index));
    return it == eggs.end() ? 0 : it->second;
}

bool mgrIncubateBuilding::isEnoughEggUnlockAntIndex(const std::string& buildingId, int32_t index, bool bSuper) {
    return getDropedEgg(buildingId, index) >= getIncubateEggCount(bSuper);
}

void mgrIncubateBuilding::markBuildingStartBuildAntIndex(const std::string& buildingId, int32_t index) {
    auto& times = record(buildingId).buildingIndexCompleteTimeDict;
    // A slot already incubating keeps its end time; a second call does not restart the clock.
    if (times.count(indexKey(index))) return;
    const auto* row = db::get_building_db(buildingId);
    if (!row) {
        ManagerLog::missingRow("building_db", buildingId);
        return;
    }
    const auto& secs = row->incubateAntTimeArr;
    // The negative test must come before the cast, which would turn -1 into a huge size_t.
    if (!secs || index < 0 || static_cast<size_t>(index) >= secs->size()) {
        ManagerLog::missingRow("building_db.incubateAntTimeArr", buildingId + "[" + indexKey(index) + "]");
        return;
    }
    // The seconds are widened before multiplying: 90 s adds 90000 ms, and 3000000 s adds
    // 3000000000 ms, which would not fit in 32 bits.
    times[indexKey(index)] = Tools::nowMillisecond() + static_cast<int64_t>((*secs)[static_cast<size_t>(index)]) * 1000;
    saveRecord();
}

bool mgrIncubateBuilding::isBuildingAntIndex(const std::string& buildingId, int32_t index) {
    return record(buildingId).buildingIndexCompleteTimeDict.count(indexKey(index)) > 0;
}

int32_t mgrIncubateBuilding::getBuildingAntIndexCompleteLeftSecTime(const std::string& buildingId, int32_t index) {
    const auto& times = record(buildingId).buildingIndexCompleteTimeDict;
    auto it = times.find(indexKey(index));
    if (it == times.end()) return 0;
    // The difference is taken in 64 bits, then rounded up: 1500 ms left shows as 2 and 1 ms as 1,
    // so 0 appears only once the end time is reached.
    const float left = std::ceil(static_cast<float>(it->second - Tools::nowMillisecond()) / 1000.0f);
    if (left <= 0) return 0;
    // 2147483520 is the largest float below 2^31; converting anything above it to int32 would be
    // undefined.
    return left >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(left);
}

void mgrIncubateBuilding::speedUpBuildAntIndexTime(const std::string& buildingId, int32_t index) {
    auto& times = record(buildingId).buildingIndexCompleteTimeDict;
    auto it = times.find(indexKey(index));
    if (it == times.end()) return;
    // The end time may land in the past: with 10 minutes left it moves to 20 minutes ago. The slot
    // is not hatched here but by the next checkBuildCompleteTime.
    it->second -= AD_SPEED_UP_MS;
    saveRecord();
}

void mgrIncubateBuilding::markBuildingUnlockAntIndex(const std::string& buildingId, int32_t index) {
    auto& rec = record(buildingId);
    const std::string key = indexKey(index);
    // A slot hatches once; a repeated call neither saves nor sends the event again.
    if (rec.unlockedAntIndexDict.count(key)) return;
    // Without the erase, isBuildingAntIndex would stay true and each check would collect the slot
    // again.
    rec.buildingIndexCompleteTimeDict.erase(key);
    rec.unlockedAntIndexDict[key] = true;
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_BUILDING_INDEX_INCUBATE_COMPLETED,
                                      std::vector<std::string>{buildingId, key});
}

bool mgrIncubateBuilding::isUnlockedAntIndex(const std::string& buildingId, int32_t index) {
    const auto* rec = findRecord(buildingId);
    // The presence of the key decides, not its value. findRecord keeps this query from creating a
    // record.
    return rec && rec->unlockedAntIndexDict.count(indexKey(index)) > 0;
}

bool mgrIncubateBuilding::isSuperAntShowed(const std::string& buildingId, int32_t index) {
    auto it = currSaveInfo.buildingSuperAntShowDict.find(buildingId);
    if (it == currSaveInfo.buildingSuperAntShowDict.end()) return false;
    return std::find(it->second.begin(), it->second.end(), index) != it->second.end();
}

void mgrIncubateBuilding::markSuperAntShowed(const std::string& buildingId, int32_t index) {
    auto& shown = currSaveInfo.buildingSuperAntShowDict[buildingId];
    // Keeps the list free of duplicates and skips the save when nothing changes.
    if (std::find(shown.begin(), shown.end(), index) != shown.end()) return;
    shown.push_back(index);
    saveRecord();
}

int32_t mgrIncubateBuilding::getToaalDropedEggCount() {
    int64_t sum = 0;
    for (const auto& [id, rec] : currSaveInfo.buildingDataDict)
        for (const auto& [slot, count] : rec.dropedEggIndexDict) sum += count;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t mgrIncubateBuilding::getIncubateAntCountById(int32_t antId) {
    int32_t count = 0;
    for (const auto& [id, rec] : currSaveInfo.buildingDataDict) {
        const auto* row = db::get_building_db(id);
        // A building hatching another ant is skipped; two matching buildings with 2 and 3 hatched
        // slots give 5.
        if (!row || row->incubateAntId != antId) continue;
        count += static_cast<int32_t>(rec.unlockedAntIndexDict.size());
    }
    return count;
}

int32_t mgrIncubateBuilding::getIncubateAntCount() {
    int32_t count = 0;
    // Reads no table, so slots of buildings without a row count here too, unlike in
    // getIncubateAntCountById.
    for (const auto& [id, rec] : currSaveInfo.buildingDataDict) count += static_cast<int32_t>(rec.unlockedAntIndexDict.size());
    return count;
}

void mgrIncubateBuilding::checkBuildCompleteTime() {
    if (currSaveInfo.buildingDataDict.empty()) return;
    // One reading serves the whole pass, so all slots are judged against the same millisecond.
    const int64_t now = Tools::nowMillisecond();
    dictBuildCompleted.clear();
    for (const auto& [id, rec] : currSaveInfo.buildingDataDict)
        for (const auto& [slot, end] : rec.buildingIndexCompleteTimeDict)
            if (end <= now) dictBuildCompleted[id][Tools::safeParseInt(slot, -1)] = true;
    // Collected first: hatching changes the completion maps.
    const auto collected = dictBuildCompleted;
    // The loop walks a local copy, so clearing or refilling dictBuildCompleted meanwhile cannot
    // break it.
    for (const auto& [id, slots] : collected)
        for (const auto& [index, done] : slots) markBuildingUnlockAntIndex(id, index);
}
