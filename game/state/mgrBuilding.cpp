/*
 * Takes a building from part payments through timed construction to its unlock, and counts
 * payments toward building levels separately. The payment that reaches the price stores a
 * completion second, and tryStartBuildingBuildCompletedTimer either arms a timer for it or
 * completes the building at once. The ad and diamond shortcuts change that stored second and then
 * force a new timer, so every construction ends in completeBuilding. Level queries find rows once
 * collectLevelRows has run at start.
 */
#include "game/state/mgrBuilding.h"

#include <algorithm>
#include <cmath>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/channel/GameStatistics.h"
#include "game/channel/mgrAdv.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"

namespace {
// Clamps a 64-bit sum to the int32 range, so 2147483647 + 100 stays 2147483647 instead of wrapping
// to a negative sum.
int32_t saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

const engine::FieldList& mgrBuilding::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("unlockedBuildingIdDict", &S::unlockedBuildingIdDict),
        engine::field("unlockBuildingId2CostedMoneyDict", &S::unlockBuildingId2CostedMoneyDict),
        engine::field("levelBuildingId2CostedMoneyDict", &S::levelBuildingId2CostedMoneyDict),
        engine::field("buildingId2LevelDict", &S::buildingId2LevelDict),
        engine::field("guideUnlockedBuildingCarryDict", &S::guideUnlockedBuildingCarryDict),
        engine::field("buildingBuildCompletedTimeDict", &S::buildingBuildCompletedTimeDict),
    };
    return f;
}

void mgrBuilding::onManagerStart() {
    collectLevelRows();
    // The ids are copied first because a construction that is already over is completed inside the
    // second loop, which erases its entry from the dictionary being read.
    std::vector<std::string> ids;
    for (const auto& [id, second] : currSaveInfo.buildingBuildCompletedTimeDict) ids.push_back(id);
    for (const auto& id : ids) tryStartBuildingBuildCompletedTimer(Tools::safeParseInt(id, 0), false);
}

void mgrBuilding::stopTimers() {
    for (auto& [id, timer] : building2BuildTimerDict)
        if (timer) timer->stop();
    building2BuildTimerDict.clear();
}

void mgrBuilding::resetStatics() {
    stopTimers();
    building2LevelDatas.clear();
}

void mgrBuilding::collectLevelRows() {
    // Emptied first, so a second start does not list each row twice.
    building2LevelDatas.clear();
    const auto* rows = db::get_building_level_db_map();
    if (!rows) {
        ManagerLog::missingTable("building_level_db");
        return;
    }
    // Pointers into the config table are kept, not copies, so they are valid as long as that table
    // stays loaded. Rows without a buildingId are left out.
    for (const auto& [id, row] : *rows)
        if (row.buildingId) building2LevelDatas[*row.buildingId].push_back(&row);
}

// ---- unlock payments and construction ----

int32_t mgrBuilding::getUnlockBuildingCostedMoney(int32_t buildingId) { return getUnlockBuildingCostedMoneyOf(key(buildingId)); }

int32_t mgrBuilding::getUnlockBuildingCostedMoneyOf(const std::string& buildingKey) {
    const auto& paid = currSaveInfo.unlockBuildingId2CostedMoneyDict;
    auto it = paid.find(buildingKey);
    return it == paid.end() ? 0 : it->second;
}

bool mgrBuilding::addUnlockBuildingCostedMoney(int32_t buildingId, int32_t deltaCostNum) {
    const auto* row = db::get_building_db(key(buildingId));
    if (!row) {
        ManagerLog::missingRow("building_db", key(buildingId));
        return false;
    }
    const int32_t paid = getUnlockBuildingCostedMoney(buildingId);
    // Tested against the sum before this payment, so the payment that crosses the price is still
    // accepted and later ones are refused.
    if (paid >= row->costMoney) return false;
    const int32_t now = saturate(static_cast<int64_t>(paid) + deltaCostNum);
    currSaveInfo.unlockBuildingId2CostedMoneyDict[key(buildingId)] = now;
    // With a price of 100 and 80 paid, a payment of 30 stores 110 and starts construction; the 10
    // above the price stay in the sum.
    if (now >= row->costMoney) {
        // Has to be stored before the next call, which reads it back through completionSecond.
        // With a buildCostTime of 0 the building is completed within this payment.
        currSaveInfo.buildingBuildCompletedTimeDict[key(buildingId)] = Tools::nowSecond() + row->buildCostTime;
        tryStartBuildingBuildCompletedTimer(buildingId, false);
    }
    saveRecord();
    return true;
}

int64_t mgrBuilding::completionSecond(int32_t buildingId) {
    const auto& times = currSaveInfo.buildingBuildCompletedTimeDict;
    auto it = times.find(key(buildingId));
    return it == times.end() ? 0 : it->second;
}

// Meant for buildings with a stored completion second. Without one completionSecond gives 0, which
// lies in the past, so the building would be completed and unlocked at once.
void mgrBuilding::tryStartBuildingBuildCompletedTimer(int32_t buildingId, bool bForce) {
    auto armed = building2BuildTimerDict.find(key(buildingId));
    if (armed != building2BuildTimerDict.end()) {
        // An armed timer still runs to the old second, so callers that moved the stored second
        // pass bForce to replace it.
        if (!bForce) return;
        if (armed->second) armed->second->stop();
        building2BuildTimerDict.erase(armed);
    }
    // With a stored second of 1000, a call at 940 arms a timer for 60 seconds, and a call at 1000
    // or later completes the building.
    const int64_t left = completionSecond(buildingId) - Tools::nowSecond();
    if (left <= 0) {
        completeBuilding(buildingId);
        return;
    }
    building2BuildTimerDict[key(buildingId)] =
        Timer::callLater(static_cast<float>(left), [buildingId] { completeBuilding(buildingId); });
}

void mgrBuilding::completeBuilding(int32_t buildingId) {
    // Both entries go before the unlock is announced, so the building no longer counts as under
    // construction by then.
    currSaveInfo.buildingBuildCompletedTimeDict.erase(key(buildingId));
    building2BuildTimerDict.erase(key(buildingId));
    mgrSound::playSoundById(SOUND_BUILD_TIMER_DONE);
    // This also saves the record, and with it the removal of the completion second above.
    markUnlockedBuildingId(buildingId);
}

int64_t mgrBuilding::getBuildingBuildCompleteTime(int32_t buildingId) { return completionSecond(buildingId); }

// At the completion second itself this is already false, even if the timer has not fired yet.
bool mgrBuilding::isBuildingBuild(int32_t buildingId) { return completionSecond(buildingId) > Tools::nowSecond(); }

void mgrBuilding::markUnlockedBuildingId(int32_t buildingId) {
    const std::string id = key(buildingId);
    // Statistics, events and the ad belong to the first unlock; a repeated call still plays the
    // sound and saves.
    if (!currSaveInfo.unlockedBuildingIdDict.count(id)) {
        if (const auto* row = db::get_building_db(id))
            GameStatistics::statisCommonEvent(row->id.value_or(id), "0", "0");
        else
            ManagerLog::missingRow("building_db", id);
        currSaveInfo.unlockedBuildingIdDict[id] = true;
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_UNLOCK_NEW_BUIDING_CAMERA_GUIDE, id);
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_UNLOCK_NEW_BUIDING, id);
        if (mgrGame::isAllStageGuideCompleted()) mgrAdv::dispatchAdv(UNLOCK_AD_POINT);
    }
    mgrSound::playSoundById(SOUND_BUILDING_UNLOCKED);
    saveRecord();
}

bool mgrBuilding::isUnlockedBuildingId(int32_t buildingId) {
    // The id test comes first, so no text key is built for ids of 0 or less.
    return buildingId <= 0 || isUnlockedBuildingOf(buildingId, key(buildingId));
}

bool mgrBuilding::isUnlockedBuildingOf(int32_t buildingId, const std::string& buildingKey) {
    if (buildingId <= 0) return true;
    if (currSaveInfo.unlockedBuildingIdDict.count(buildingKey)) return true;
    const auto* row = db::get_building_db(buildingKey);
    if (!row) return false;
    // A missing prerequisite list counts like an empty one. A free building that has prerequisites
    // stays locked until its unlock is recorded.
    return row->costMoney <= 0 && (!row->preUnlockBuildingIdArr || row->preUnlockBuildingIdArr->empty());
}

bool mgrBuilding::isGuideUnlockedBuildingCarry(int32_t buildingId) {
    return currSaveInfo.guideUnlockedBuildingCarryDict.count(key(buildingId)) > 0;
}

void mgrBuilding::markGuidedUnlockedBuildingCarry(int32_t buildingId) {
    currSaveInfo.guideUnlockedBuildingCarryDict.emplace(key(buildingId), true);
}

bool mgrBuilding::isDigBuildingValid(int32_t buildingId) {
    const auto* row = db::get_building_db(key(buildingId));
    if (!row) {
        ManagerLog::missingRow("building_db", key(buildingId));
        return false;
    }
    // At a price of 100 this holds with 99 paid and ends with 100; a free building is not valid
    // for digging.
    return getUnlockBuildingCostedMoney(buildingId) < row->costMoney;
}

// ---- constructions finished by ads or diamonds ----

bool mgrBuilding::speedUpBuildingBuildCompleteTime(int32_t buildingId) {
    auto it = currSaveInfo.buildingBuildCompletedTimeDict.find(key(buildingId));
    if (it == currSaveInfo.buildingBuildCompletedTimeDict.end()) return false;
    const auto* row = db::get_building_db(key(buildingId));
    if (!row) ManagerLog::missingRow("building_db", key(buildingId));
    // Moves the end forward: 1000 with an adDecreaseTime of 300 becomes 700. Without a row nothing
    // is subtracted, but the call still saves and returns true.
    it->second -= row ? row->adDecreaseTime : 0;
    saveRecord();
    // If the new second has already passed, this completes the building and erases the entry, so
    // the iterator must not be used after it.
    tryStartBuildingBuildCompletedTimer(buildingId, true);
    return true;
}

int32_t mgrBuilding::getBuildCompleteNowCost(int32_t buildingId) {
    if (!currSaveInfo.buildingBuildCompletedTimeDict.count(key(buildingId))) return 0;
    const float left = static_cast<float>(completionSecond(buildingId) - Tools::nowSecond());
    // 60 seconds left cost 1 and 61 cost 2. A second that has passed gives 0 or less, which the
    // next line turns into 0.
    const float cost = std::ceil(left / 60.0f);
    if (cost <= 0) return 0;
    // 2147483520 is the largest float below 2^31. Converting a float beyond the int32 range is
    // undefined, so the result is capped before the cast.
    return cost >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(cost);
}

bool mgrBuilding::isEnoughtCompleteNow(int32_t buildingId) {
    if (!currSaveInfo.buildingBuildCompletedTimeDict.count(key(buildingId))) return false;
    const int32_t cost = getBuildCompleteNowCost(buildingId);
    return cost > 0 && mItem::Inst && mItem::Inst->getItemAmount("1") >= cost;
}

bool mgrBuilding::buildCompleteNow(int32_t buildingId, bool bIgnoreCost) {
    if (!currSaveInfo.buildingBuildCompletedTimeDict.count(key(buildingId))) return false;
    const int32_t cost = getBuildCompleteNowCost(buildingId);
    // A construction whose time is up costs nothing and is left to its timer, so there is nothing
    // to buy.
    if (cost <= 0) return false;
    if (!bIgnoreCost) {
        // This check also proves that mItem::Inst exists, which the next line relies on.
        if (!isEnoughtCompleteNow(buildingId)) return false;
        mItem::Inst->subItem("1", cost, -1);
    }
    // One second ahead rather than now, so completion normally comes from the new timer after this
    // call has returned.
    currSaveInfo.buildingBuildCompletedTimeDict[key(buildingId)] = Tools::nowSecond() + 1;
    saveRecord();
    tryStartBuildingBuildCompletedTimer(buildingId, true);
    return true;
}

// ---- building levels ----

int32_t mgrBuilding::getBuildingLevel(int32_t buildingId) {
    const auto& levels = currSaveInfo.buildingId2LevelDict;
    auto it = levels.find(key(buildingId));
    return it == levels.end() ? 0 : it->second;
}

void mgrBuilding::setBuildingLevel(int32_t buildingId, int32_t level) {
    currSaveInfo.buildingId2LevelDict[key(buildingId)] = level;
    saveRecord();
}

const mgrBuilding::LevelRow* mgrBuilding::getBuildingLevelData(int32_t buildingId, bool bNextLevel) {
    auto it = building2LevelDatas.find(key(buildingId));
    if (it == building2LevelDatas.end()) return nullptr;
    // Compares the level value, not the position in the list, so row order and gaps do not matter.
    // At level 2 with bNextLevel it looks for level 3, and null means there is no such level.
    const int32_t level = getBuildingLevel(buildingId) + (bNextLevel ? 1 : 0);
    for (const auto* row : it->second)
        if (row->level == level) return row;
    return nullptr;
}

bool mgrBuilding::addOneLevelUpBuildingCostedMoney(int32_t buildingId) {
    const auto* next = getBuildingLevelData(buildingId, true);
    if (!next) return false;
    // Reached after the row check, so a building at its top level gets no new entry and its
    // counter stops.
    auto& paid = currSaveInfo.levelBuildingId2CostedMoneyDict[key(buildingId)];
    paid = saturate(static_cast<int64_t>(paid) + 1);
    // The counter is not reset on a level-up, so upgradeCost is measured against the running
    // total. With costs of 5 and 12, level 1 comes at the 5th call and level 2 at the 12th.
    if (paid >= next->upgradeCost) currSaveInfo.buildingId2LevelDict[key(buildingId)] = next->level;
    saveRecord();
    // Sent for each accepted payment, also when the level has not changed, so listeners have to
    // read the level themselves.
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_BUILDING_LEVEL_UP, key(buildingId));
    return true;
}

std::array<int32_t, 2> mgrBuilding::getBuildingLevelUpProgress(int32_t buildingId) {
    if (const auto* next = getBuildingLevelData(buildingId, true)) {
        const auto& paid = currSaveInfo.levelBuildingId2CostedMoneyDict;
        auto it = paid.find(key(buildingId));
        return {it == paid.end() ? 0 : it->second, next->upgradeCost};
    }
    // Without a next row the current row's cost fills both places, so the progress reads as full,
    // such as {12, 12}.
    if (const auto* curr = getBuildingLevelData(buildingId, false)) return {curr->upgradeCost, curr->upgradeCost};
    return {0, 0};
}
