/*
 * Keeps the player's progress and shared game helpers: stage levels with their enemy kills, stage
 * guides, speed-up time, rewards, sounds, pooled objects, camera requests and a timer loop.
 * Lasting state sits in currSaveInfo, and most methods that change it call saveRecord()
 * themselves. An enemy death raises the level's kill tally; the kill that completes the tally
 * stamps the time, and a timer counted from that stamp moves the stage to its next level.
 * afterLoadRecord() repairs the loaded record, onManagerStart() hooks up events and both timers,
 * and resetStatics() puts the state outside the record back to its starting values.
 */
#include "game/state/mgrGame.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Pool.h"
#include "framework/core/Tools.h"
#include "framework/view/Director.h"
#include "game/channel/GameStatistics.h"
#include "game/channel/mgrSdk.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/constants/ROLE_TYPE.h"
#include "game/state/mItem.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrQueneDeliveryBuilding.h"
#include "game/state/mgrResearch.h"
#include "game/state/mgrSound.h"
#include "game/ui/dialogs/PanelEnemyCleanDialog.h"
#include "game/world/places/MoneyAddTextScript.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tweens.h"

namespace {

// The text of a customer payload (a building type as text or as a number); null for
// anything else.
std::optional<std::string> payloadText(const std::any& data) {
    // std::any_cast on a pointer matches the exact stored type, so a string literal or an unsigned
    // number falls through to null. The number 3 in either width and the text "3" give the same
    // key.
    if (auto* s = std::any_cast<std::string>(&data)) return *s;
    if (auto* i = std::any_cast<int32_t>(&data)) return std::to_string(*i);
    if (auto* l = std::any_cast<int64_t>(&data)) return std::to_string(*l);
    return std::nullopt;
}

// Walks a level's enemyInfos as its kill tally (null: none yet) uses them up: each entry
// takes one of its id's kills while there are any left, and one without is left over.
// onLeft(id) is called for each entry left over and returns whether to go on.
template <class OnLeft>
void forEachLeftEnemy(const std::vector<int32_t>& infos, const std::map<std::string, int32_t>* tally, OnLeft onLeft) {
    // Counts the kills already used up per id, so that repeated ids are matched one by one. With
    // infos 5, 5, 7 and a tally of one kill for 5, the first 5 is covered and onLeft gets 5, then
    // 7.
    std::vector<std::pair<int32_t, int32_t>> taken;  // id, kills taken
    for (int32_t id : infos) {
        auto t = std::find_if(taken.begin(), taken.end(), [id](const auto& e) { return e.first == id; });
        // The iterator is taken again from insert() because growing the vector invalidates the old
        // one.
        if (t == taken.end()) t = taken.insert(taken.end(), {id, 0});
        int32_t kills = 0;
        if (tally)
            if (auto it = tally->find(std::to_string(id)); it != tally->end()) kills = it->second;
        // A kill is still free only while the tally exceeds what earlier entries of the same id
        // have taken; extra kills of one id never cover another id.
        if (kills > t->second)
            ++t->second;
        else if (!onLeft(id))
            return;
    }
}

}  // namespace

// Ties each record field's text name to its member. A member that is not listed here is not part
// of this description, so a new SaveInfo field needs its own line.
const engine::FieldList& mgrGame::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("tmpRecordId", &S::tmpRecordId),
        engine::field("bAllStageGuideCompleted", &S::bAllStageGuideCompleted),
        engine::field("stageId", &S::stageId),
        engine::field("stage2LevelIdDict", &S::stage2LevelIdDict),
        engine::field("lastKilledAllLevelEnemyTimeDict", &S::lastKilledAllLevelEnemyTimeDict),
        engine::field("lastFailShowTipTime", &S::lastFailShowTipTime),
        engine::field("buildingCameraWordGuideDict", &S::buildingCameraWordGuideDict),
        engine::field("levelId2KilledEnemyCountDict", &S::levelId2KilledEnemyCountDict),
        engine::field("levelId2StrongTipFlagDict", &S::levelId2StrongTipFlagDict),
        engine::field("energyInfiniteAdLookedCount", &S::energyInfiniteAdLookedCount),
        engine::field("lastEnergyInfiniteTime", &S::lastEnergyInfiniteTime),
        engine::field("bDisableVibrate", &S::bDisableVibrate),
        engine::field("receiveGuideMoneyDict", &S::receiveGuideMoneyDict),
        engine::field("currStageGuidingId", &S::currStageGuidingId),
        engine::field("completedStageGuideDict", &S::completedStageGuideDict),
        engine::field("bShowStartAni", &S::bShowStartAni),
        engine::field("bFirstGuidePlayer", &S::bFirstGuidePlayer),
        engine::field("bReceivedCustomerEatMoneyOnce", &S::bReceivedCustomerEatMoneyOnce),
        engine::field("bAddFavoriteSuccess", &S::bAddFavoriteSuccess),
        engine::field("gameSpeedUpCompletedTime", &S::gameSpeedUpCompletedTime),
        engine::field("dailySpeedGameUpCout", &S::dailySpeedGameUpCout),
        engine::field("historySpeedGameUpCout", &S::historySpeedGameUpCout),
        engine::field("bDailyNavigateLaunchRewardScene", &S::bDailyNavigateLaunchRewardScene),
        engine::field("bDailyReceivedNavigateLaunchReward", &S::bDailyReceivedNavigateLaunchReward),
        engine::field("lastGameLoginTime", &S::lastGameLoginTime),
        engine::field("adGrandfatherAdOpenChestCount", &S::adGrandfatherAdOpenChestCount),
        engine::field("adedAntSupportCount", &S::adedAntSupportCount),
        engine::field("adedSkinNaikeCount", &S::adedSkinNaikeCount),
    };
    return f;
}

// Keys run from 1 to 5, not from 0; look a step up with find() or at(), as the map is const.
const std::map<int32_t, std::string>& mgrGame::step2IconPathDict() {
    static const std::map<int32_t, std::string> m{{1, "ui://base/step1_food"},
                                                  {2, "ui://base/step2_food"},
                                                  {3, "ui://base/step3_food"},
                                                  {4, "ui://base/step4_food"},
                                                  {5, "ui://base/step5_food"}};
    return m;
}

// ---- start-up and record ----

void mgrGame::onManagerStart() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_ADD_CUSTOMER, this,
                                      [this](const std::any& d) { onMsgAddCustomer(d); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_REMOVE_CUSTOMER, this,
                                      [this](const std::any& d) { onMsgRemoveCustomer(d); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [](const std::any&) {});
    MavEventDispatcher::RegisterEvent(BASE_MSG::ADD_FAVORITE_SUCCESS, this, [] { markAddFavoriteSuccess(); });
    // Picks up a wait that was running when the game was last closed: the clear time is in the
    // record, so only the remaining seconds are waited, or the level moves on at once.
    startTimerToNextLevel();

    // Set before the loop starts, so the first tick measures from here and not from 0.
    lastTickTime_ = engine::Time::unscaledTime();
    // A second start replaces the running loop; two loops would both call onTimerLoopTick().
    if (loopTimer_) loopTimer_->stop();
    loopTimer_ = Timer::callLoop(TIMER_LOOP_INTERVAL, [] { onTimerLoopTick(); }, gameObject());

    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD, this,
                                      [this](const std::any& d) { onMsgRoleTypeDead(d); });
}

// Brings a loaded record into line with the present tables and the present day, then saves it. A
// stage id beyond the table drops to the row count, for example 7 becomes 5 with five stages, and
// 0 becomes 1. Without a stage table the upper limit is not applied.
void mgrGame::afterLoadRecord() {
    auto& s = currSaveInfo;
    const auto* stages = db::get_stage_db_map();
    const int32_t stageCount = stages ? static_cast<int32_t>(stages->size()) : 0;
    if (!stages) ManagerLog::missingTable("stage_db");
    if (stageCount > 0 && s.stageId > stageCount)
        s.stageId = stageCount;
    else if (s.stageId == 0)
        s.stageId = 1;

    const int64_t now = Tools::nowSecond();
    // Compares with the previous login, so it has to run before lastGameLoginTime is overwritten
    // below. On a new day the daily reward mark and the daily speed-up count start again, while
    // the history count is kept.
    if (!Tools::isOneDay(now, s.lastGameLoginTime)) {
        s.bDailyReceivedNavigateLaunchReward = false;
        s.dailySpeedGameUpCout = 0;
    }
    s.lastGameLoginTime = now;
    saveRecord();
}

void mgrGame::markShowStartAni() {
    currSaveInfo.bShowStartAni = true;
    saveRecord();
}

void mgrGame::markFirstGuidePlayer() {
    currSaveInfo.bFirstGuidePlayer = true;
    saveRecord();
}

void mgrGame::markAddFavoriteSuccess() {
    currSaveInfo.bAddFavoriteSuccess = true;
    saveRecord();
}

void mgrGame::markDailyNavigateLaunchRewardScene() {
    currSaveInfo.bDailyNavigateLaunchRewardScene = true;
    saveRecord();
}

void mgrGame::markDailyReceivedNavigateLaunchReward() {
    currSaveInfo.bDailyReceivedNavigateLaunchReward = true;
    saveRecord();
}

// The delta is added as it is, with no lower or upper limit, so a negative one takes counts back.
void mgrGame::changeAdGrandfatherAdOpenChestCount(int32_t delta) {
    currSaveInfo.adGrandfatherAdOpenChestCount += delta;
    saveRecord();
}

void mgrGame::addAdedAntSupportCount() {
    currSaveInfo.adedAntSupportCount += 1;
    saveRecord();
}

void mgrGame::addAdedSkinNaikeCount() {
    currSaveInfo.adedSkinNaikeCount += 1;
    saveRecord();
}

// The effect lasts 86400 seconds, one day, from the saved start. A start of 0 or less means it was
// never begun; without that check a zero start would depend on the clock alone.
bool mgrGame::isEnergyInfiniteValiding() {
    const int64_t start = currSaveInfo.lastEnergyInfiniteTime;
    if (start <= 0) return false;
    return Tools::nowSecond() - start < 86400;
}

// Whole seconds since _beginTime. After resetStatics() that is 0, so the result means something
// only once _beginTime has been set again.
int64_t mgrGame::getBeginGamePassTime() { return Tools::nowSecond() - _beginTime; }

// The dictionary is keyed by text, which is why the number is converted; a type with no entry
// counts as 0 and no entry is made for it.
int32_t mgrGame::getExistCustomerCountByBuildingType(int32_t buildingType) {
    auto it = buildingType2ExistCustomerCountDict.find(std::to_string(buildingType));
    return it == buildingType2ExistCustomerCountDict.end() ? 0 : it->second;
}

void mgrGame::onMsgAddCustomer(const std::any& data) {
    auto key = payloadText(data);
    if (!key) {
        engine::Log::warning("mgrGame: MSG_ADD_CUSTOMER without a building type");
        return;
    }
    // operator[] starts an unknown building type at 0, so its first customer gives 1.
    buildingType2ExistCustomerCountDict[*key] += 1;
}

void mgrGame::onMsgRemoveCustomer(const std::any& data) {
    auto key = payloadText(data);
    if (!key) {
        engine::Log::warning("mgrGame: MSG_REMOVE_CUSTOMER without a building type");
        return;
    }
    auto it = buildingType2ExistCustomerCountDict.find(*key);
    // The count stops at 0, and a removal for a type that was never added leaves no entry behind.
    // An entry that reaches 0 stays in the dictionary.
    if (it != buildingType2ExistCustomerCountDict.end()) it->second = std::max(0, it->second - 1);
}

// ---- stage levels and enemies ----

int64_t mgrGame::nowSecondStamp() { return Tools::nowSecond(); }

// For levels that are expected to exist, since a missing row is reported. Code that only asks
// whether a next level exists reads the table directly and so reports nothing at the last level.
const db_d::stage_level_db* mgrGame::levelRow(int32_t levelId) {
    const auto* row = db::get_stage_level_db(std::to_string(levelId));
    if (!row) ManagerLog::missingRow("stage_level_db", std::to_string(levelId));
    return row;
}

// Levels are kept per stage. A stage seen for the first time gets an entry with level 0, which is
// not saved here but goes out with the next saveRecord().
int32_t mgrGame::getCurrLevelId() {
    return currSaveInfo.stage2LevelIdDict.try_emplace(std::to_string(getCurrStageId()), 0).first->second;
}

// Writes the level of the current stage only. The record is saved before the change is announced.
void mgrGame::setCurrLevelId(int32_t value) {
    currSaveInfo.stage2LevelIdDict[std::to_string(getCurrStageId())] = value;
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_CURRENT_STAGE_LEVEL_CHANGED);
}

int32_t mgrGame::getQuestCheckLevelId() {
    const int32_t level = getCurrLevelId();
    // Looks one level further while a cleared level waits for its timer. At level 3 the result is
    // 4, during the wait it is 5, and once the timer has moved the level to 4 it is still 5, so it
    // does not jump back.
    return level + (isKilledAllEnemy() && getLeftToNextStageTime() > 0 ? 2 : 1);
}

void mgrGame::addKilledEnemy(const std::string& enemyId) {
    const int32_t level = getCurrLevelId();
    // Kills of enemy id "1" count on level 0 only; on other levels they leave the tally and the
    // record untouched.
    if (level != 0 && enemyId == "1") return;
    auto& count = currSaveInfo.levelId2KilledEnemyCountDict[std::to_string(level)][enemyId];
    // Stops at the largest value because overflow of a signed integer is undefined behaviour.
    if (count < INT32_MAX) count += 1;
    saveRecord();
}

// Turns the row's enemyInfos into a needed count per id and compares it with the tally: infos 5,
// 5, 7 need two kills of 5 and one of 7. Without a tally for the level the answer is false, even
// if the row lists no enemies. Ids in the tally that the row does not list are ignored.
bool mgrGame::isKilledAllEnemy() {
    const int32_t level = getCurrLevelId();
    auto tally = currSaveInfo.levelId2KilledEnemyCountDict.find(std::to_string(level));
    if (tally == currSaveInfo.levelId2KilledEnemyCountDict.end()) return false;
    const auto* row = levelRow(level);
    if (!row) return false;
    std::map<std::string, int32_t> needed;
    for (int32_t id : row->enemyInfos.value_or(std::vector<int32_t>{})) needed[std::to_string(id)] += 1;
    for (const auto& [id, count] : needed) {
        auto killed = tally->second.find(id);
        if (killed == tally->second.end() || killed->second != count) return false;
    }
    return true;
}

// Returns a pointer into the saved record, not a copy, so use it at once and do not keep it while
// the record may be replaced. Null means that no kill has been counted on that level.
const std::map<std::string, int32_t>* mgrGame::killTally(int32_t levelId) {
    auto tally = currSaveInfo.levelId2KilledEnemyCountDict.find(std::to_string(levelId));
    return tally == currSaveInfo.levelId2KilledEnemyCountDict.end() ? nullptr : &tally->second;
}

// Keeps the order and the repeats of the level row: infos 5, 5, 7 with one 5 killed give 5, 7. The
// list is empty both when nothing is left and when the row or its enemyInfos is missing.
std::vector<int32_t> mgrGame::getLeftEnemyInfoList() {
    const int32_t level = getCurrLevelId();
    const auto* row = levelRow(level);
    if (!row || !row->enemyInfos) return {};
    std::vector<int32_t> out;
    forEachLeftEnemy(*row->enemyInfos, killTally(level), [&](int32_t id) {
        out.push_back(id);
        return true;
    });
    return out;
}

// Asks the same question as getLeftEnemyInfoList() but builds no list and stops at the first hit.
// Missing table data also gives false, so false alone does not prove that the level was cleared.
bool mgrGame::hasLeftEnemy() {
    const int32_t level = getCurrLevelId();
    const auto* row = levelRow(level);
    if (!row || !row->enemyInfos) return false;
    bool left = false;
    forEachLeftEnemy(*row->enemyInfos, killTally(level), [&](int32_t) {
        left = true;
        return false;  // one is enough
    });
    return left;
}

void mgrGame::markKilledAllLevelEnemyTime() {
    // try_emplace keeps a stamp that is already there, so a repeated call does not restart the
    // wait. The stamp must be written before startTimerToNextLevel(), which returns at once
    // without one.
    currSaveInfo.lastKilledAllLevelEnemyTimeDict.try_emplace(std::to_string(getCurrLevelId()), Tools::nowSecond());
    saveRecord();
    startTimerToNextLevel();
}

// Seconds left until the next level opens. A level cleared at 1000 with a toNextLevelTime of 300
// gives 200 at 1100 and 0 from 1300 on. An uncleared level also gives 0, so callers that need to
// tell the two apart must check isKilledAllEnemy() as well.
int32_t mgrGame::getLeftToNextStageTime() {
    const int32_t level = getCurrLevelId();
    auto stamp = currSaveInfo.lastKilledAllLevelEnemyTimeDict.find(std::to_string(level));
    if (stamp == currSaveInfo.lastKilledAllLevelEnemyTimeDict.end()) return 0;
    const auto* row = levelRow(level);
    const int64_t left = stamp->second + (row ? row->toNextLevelTime : 0) - Tools::nowSecond();
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

void mgrGame::advanceToNextLevel(int32_t levelId) {
    // The handle is dropped first, on every path, so a finished timer is not taken for a waiting
    // one.
    nextLevelTimer_.reset();
    // A wait that another path already ended changes nothing.
    if (getCurrLevelId() != levelId) return;
    // Without a following row the stage stays on its last level.
    const auto* next = db::get_stage_level_db(std::to_string(levelId + 1));
    if (!next) return;
    // A pointId of 0 means there is no statistics event to send for this level.
    if (next->pointId != 0) GameStatistics::statisCommonEvent(std::to_string(next->pointId), "0", "0");
    setCurrLevelId(levelId + 1);
    saveRecord();
}

// Works from the saved clear time, so it can be called again at any moment. Cleared at 1000 with a
// wait of 300, a call at 1250 sets a timer of 50 seconds, and a call at 1400 advances at once. One
// call moves at most one level, because advanceToNextLevel() does not come back here.
void mgrGame::startTimerToNextLevel() {
    const int32_t level = getCurrLevelId();
    auto stamp = currSaveInfo.lastKilledAllLevelEnemyTimeDict.find(std::to_string(level));
    if (stamp == currSaveInfo.lastKilledAllLevelEnemyTimeDict.end()) return;
    if (!db::get_stage_level_db(std::to_string(level + 1))) return;
    const auto* row = levelRow(level);
    const int64_t wait = row ? row->toNextLevelTime : 0;
    const int64_t passed = Tools::nowSecond() - stamp->second;
    // The earlier timer is stopped before it is replaced, so no two level timers wait at the same
    // time.
    if (nextLevelTimer_) nextLevelTimer_->stop();
    nextLevelTimer_.reset();
    if (passed < wait) {
        // The level is captured by value: the callback must know which level it was waiting for,
        // as advanceToNextLevel() drops the call if the current level has changed meanwhile.
        nextLevelTimer_ = Timer::callLater(static_cast<float>(stamp->second + wait - Tools::nowSecond()),
                                           [level] { advanceToNextLevel(level); });
    } else {
        advanceToNextLevel(level);
    }
}

// The flag is kept per level id, not per stage, so each new level can show the tip again. The
// presence of the key is what counts.
bool mgrGame::isCurrStageTipedStrongEnemy() {
    return currSaveInfo.levelId2StrongTipFlagDict.count(std::to_string(getCurrLevelId())) > 0;
}

void mgrGame::markCurrStageTipedStrongEnemy() {
    // emplace reports whether the flag is new, so the record is saved only the first time.
    if (currSaveInfo.levelId2StrongTipFlagDict.emplace(std::to_string(getCurrLevelId()), true).second) saveRecord();
}

// The payload is a list of texts whose first entry is the role id; further entries are ignored.
// Roles other than enemies end here without a sound or a count.
void mgrGame::onMsgRoleTypeDead(const std::any& data) {
    const auto* ids = std::any_cast<std::vector<std::string>>(&data);
    if (!ids || ids->empty()) {
        engine::Log::warning("mgrGame: MSG_ROLE_TYPE_DEAD without a role id");
        return;
    }
    const std::string& roleId = ids->front();
    const auto* role = db::get_role_db(roleId);
    if (!role) {
        ManagerLog::missingRow("role_db", roleId);
        return;
    }
    if (role->roleType != ROLE_TYPE::ENEMY) return;
    // Deaths after the level is cleared are not counted. This keeps the tally equal to what the
    // row needs and keeps the dialog from being queued once more.
    if (isKilledAllEnemy()) return;
    mgrSound::playSoundById("10308");
    addKilledEnemy(roleId);
    // True only for the kill that completes the level, since the check above has already ruled out
    // a cleared one.
    if (isKilledAllEnemy()) {
        // With a toNextLevelTime of 0 and a next row present, this call already moves the level
        // on, so the dialog is requested when the new level is current.
        markKilledAllLevelEnemyTime();
        Director::openPanelByQuene<PanelEnemyCleanDialog>();
    }
}

// ---- stage guides ----

bool mgrGame::startStageGuide(int32_t guideId) {
    // Not saved here, unlike resetCurrStageGuidingId(); the id reaches the stored record with the
    // next saveRecord() from elsewhere. The result is always true.
    currSaveInfo.currStageGuidingId = guideId;
    return true;
}

void mgrGame::resetCurrStageGuidingId() {
    currSaveInfo.currStageGuidingId = 0;
    saveRecord();
}

// The guide is marked done even if its table row is missing; only the statistics event needs the
// row. currStageGuidingId is left as it is, so ending the running guide takes
// resetCurrStageGuidingId() too.
void mgrGame::markCompletedStageGuideId(int32_t guideId) {
    currSaveInfo.completedStageGuideDict[std::to_string(guideId)] = true;
    if (const auto* row = db::get_stage_guide_db(std::to_string(guideId)))
        GameStatistics::statisCommonEvent(std::to_string(row->pointId), "0", "0");
    saveRecord();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_STAGE_GUIDE_FINISH);
}

void mgrGame::markUncompletedStageGuideId(int32_t guideId) {
    // The key is erased and not set to false, because the checks for completed guides look only at
    // whether the key is present.
    currSaveInfo.completedStageGuideDict.erase(std::to_string(guideId));
    saveRecord();
}

bool mgrGame::isCompletedStageGuideId(int32_t guideId) {
    // An id of 0 or below names no guide and counts as completed, so a condition without a guide
    // never blocks.
    if (guideId <= 0) return true;
    return currSaveInfo.completedStageGuideDict.count(std::to_string(guideId)) > 0;
}

// Only rows with bMainGuide have to be done. The first positive answer is saved as a flag, and
// later calls return it without walking the table. A missing table gives false and sets nothing.
bool mgrGame::isAllStageGuideCompleted() {
    if (currSaveInfo.bAllStageGuideCompleted) return true;
    const auto* rows = db::get_stage_guide_db_map();
    if (!rows) {
        ManagerLog::missingTable("stage_guide_db");
        return false;
    }
    for (const auto& [id, row] : *rows)
        if (row.bMainGuide && !currSaveInfo.completedStageGuideDict.count(id)) return false;
    currSaveInfo.bAllStageGuideCompleted = true;
    saveRecord();
    return true;
}

void mgrGame::markReceiveGuideMoney(const std::string& key) {
    // Saves only when the key is new; repeated calls cost no write.
    if (currSaveInfo.receiveGuideMoneyDict.emplace(key, true).second) saveRecord();
}

bool mgrGame::isReceiveGuideMoney(const std::string& key) {
    auto it = currSaveInfo.receiveGuideMoneyDict.find(key);
    return it != currSaveInfo.receiveGuideMoneyDict.end() && it->second;
}

void mgrGame::markBuildingCameraWordGuide(const std::string& buildingId) {
    // An empty id is refused here and answered with false in isBuildingCameraWordGuided(), so
    // buildings without an id never share one entry.
    if (buildingId.empty()) return;
    currSaveInfo.buildingCameraWordGuideDict.emplace(buildingId, true);
    saveRecord();
}

bool mgrGame::isBuildingCameraWordGuided(const std::string& buildingId) {
    if (buildingId.empty()) return false;
    auto it = currSaveInfo.buildingCameraWordGuideDict.find(buildingId);
    return it != currSaveInfo.buildingCameraWordGuideDict.end() && it->second;
}

// ---- game speed-up ----

const std::vector<int32_t>& mgrGame::gameSpeedCount2TimeSecList() {
    // Seconds granted by the successive speed-ups of one round: four of two minutes, then one of
    // twelve hours.
    static const std::vector<int32_t> list{120, 120, 120, 120, 43200};
    return list;
}

// Length of the next speed-up. Before the first one is recorded in the inventory, or with no
// inventory, it is the first entry. After that the daily count picks the entry and wraps after
// five: a count of 4 gives 43200, a count of 5 gives 120 again.
int32_t mgrGame::getGameSpeedUpTime() {
    const auto& list = gameSpeedCount2TimeSecList();
    const int32_t taken = mItem::Inst ? mItem::Inst->getItemAmount(ITEM_ID::GAME_SPEED_UP_ADED_COUNT) : 0;
    if (taken <= 0) return list.front();
    // The count is raised to at least 0 before the remainder, because a negative remainder would
    // become a huge index when converted to size_t.
    const size_t index = static_cast<size_t>(std::max(0, currSaveInfo.dailySpeedGameUpCout) % 5);
    return index < list.size() ? list[index] : list.back();
}

// Adds up the first entries of the list, at most five: 3 gives 360, and 5 or more gives 43680.
// Zero or a negative count gives 0.
int32_t mgrGame::getGameSpeedUpTotalTimeByCount(int32_t count) {
    const auto& list = gameSpeedCount2TimeSecList();
    int32_t sum = 0;
    for (size_t i = 0; i < list.size() && static_cast<int64_t>(i) < std::min<int64_t>(count, 5); ++i) sum += list[i];
    return sum;
}

void mgrGame::gameSpeedUpOnce() {
    // Read before the item is added and the daily count raised, as both decide which entry
    // getGameSpeedUpTime() picks.
    const int64_t t = getGameSpeedUpTime();
    if (mItem::Inst)
        mItem::Inst->addItem(ITEM_ID::GAME_SPEED_UP_ADED_COUNT, 1, -1, 0, false);
    else
        engine::Log::warning("mgrGame.gameSpeedUpOnce: no inventory");
    const int64_t now = Tools::nowSecond();
    auto& end = currSaveInfo.gameSpeedUpCompletedTime;
    // An end time in the past is moved up to now, so expired time is not taken off the new one.
    // With now at 1000 and 120 seconds granted, an end of 900 becomes 1120 and an end of 1100
    // becomes 1220.
    if (end < now) end = now;
    // Stacked speed-ups reach at most GAME_SPEED_UP_MAX_AHEAD beyond now; time above that is lost.
    end = std::min(now + GAME_SPEED_UP_MAX_AHEAD, end + t);
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_AD_MACHINE_MAKE_SPEED_UP);
    currSaveInfo.dailySpeedGameUpCout += 1;
    currSaveInfo.historySpeedGameUpCout += 1;
    saveRecord();
}

int32_t mgrGame::getGameSpeedUpLeftTime() {
    // Subtracted in 64 bits and limited before the cast; a finished or never started speed-up
    // gives 0.
    const int64_t left = currSaveInfo.gameSpeedUpCompletedTime - Tools::nowSecond();
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
}

// ---- economy ----

int32_t mgrGame::getBasicCoinMoneyCount() {
    // The base for coin rewards is 60 percent of the dearest upgrade among the four role types,
    // rounded down. Costs of 100, 250, 80 and 40 give 150.
    int32_t a = 0;
    for (int32_t type : {1, 3, 2, 4}) {
        const auto* row = mgrMainRole::getNextRoleTypeLevelData(type);
        // Where no next level row is found, the current level's row stands in, so that role type
        // still counts.
        if (!row) row = mgrMainRole::getCurrRoleTypeLevelData(type);
        if (row) a = std::max(a, row->upgradeCost);
    }
    // The lower limit of 1 keeps rewards above zero when no row was found or the costs are tiny.
    return std::max(1, static_cast<int32_t>(std::floor(static_cast<float>(a) * 0.6f)));
}

int32_t mgrGame::getBasicDiamondMoneyCount() {
    // The base for diamond rewards is 30 percent of the highest cost in the current research
    // layer, rounded down and at least 1: a highest cost of 200 gives 60.
    int32_t a = 0;
    for (const auto* row : mgrResearch::getResearchDataByLayer(mgrResearch::getCurrentResearchLayer()))
        if (row) a = std::max(a, row->cost);
    return std::max(1, static_cast<int32_t>(std::floor(static_cast<float>(a) * 0.3f)));
}

// Tab 3 needs the snail, tab 2 needs all four role types at level 9 or higher, and any other index
// counts as unlocked.
bool mgrGame::isUnlockedResearchTab(int32_t tabIndex) {
    if (tabIndex == 3) return mgrQueneDeliveryBuilding::isOwnedSnail();
    if (tabIndex == 2) {
        for (int32_t type : {1, 3, 4, 2})
            if (mgrMainRole::getRoleTypeLevel(type) < 9) return false;
    }
    return true;
}

ItemInfo mgrGame::genGrandfatherAdReward(int32_t moneyRatio) {
    ItemInfo info;
    // The roll is made only when research tab 2 is unlocked; before that the reward is always in
    // coins.
    const bool diamonds = isUnlockedResearchTab(2) && Tools::random(100) <= 19;
    const int64_t base = diamonds ? getBasicDiamondMoneyCount() : getBasicCoinMoneyCount();
    info.itemId = diamonds ? "1" : "2";
    // Multiplied in 64 bits and then limited: a base of 3000000 with a ratio of 1000 would be
    // 3000000000, which does not fit the count and becomes 2147483647.
    info.count = static_cast<int32_t>(std::clamp<int64_t>(base * moneyRatio, INT32_MIN, INT32_MAX));
    return info;
}

// ---- sounds and vibration ----

const std::vector<std::string>& mgrGame::carrySoundList() {
    static const std::vector<std::string> list{"10201", "10202", "10203", "10204", "10205", "10206", "10207"};
    return list;
}
// The drop and cost sounds use the same list, but each kind has its own index and time, so one
// does not advance the other.
const std::vector<std::string>& mgrGame::dropSoundList() { return carrySoundList(); }
const std::vector<std::string>& mgrGame::costMoneySoundList() { return carrySoundList(); }

// Plays the next sound of the list when calls follow closely, and the first one again after a
// pause of MAX_SOUND_TOGTHER_GAP or more. The index and time belong to the caller's sound kind and
// are updated in place. The list must not be empty.
void mgrGame::playRotatingSound(const std::vector<std::string>& list, int32_t& index, int64_t& lastTime) {
    const int64_t d = Tools::nowMillisecond() - lastTime;
    if (d < 1) return;
    if (d < MAX_SOUND_TOGTHER_GAP) {
        // At the end of the list the index stays on the last sound and does not wrap.
        if (index < static_cast<int32_t>(list.size()) - 1) index += 1;
    } else {
        index = 0;
    }
    mgrSound::playSoundById(list[static_cast<size_t>(index)]);
    vibrate();
    // Storing a time 10 ms ahead mutes calls that come too soon. Played at 1000, the stored time
    // is 1010: a call at 1010 has a gap of 0 and is dropped, one at 1011 plays.
    lastTime = Tools::nowMillisecond() + 10;
}

void mgrGame::playCarrySound() { playRotatingSound(carrySoundList(), carrySoundPlayedIndex, lastPlayCarrySoundTime); }
void mgrGame::playDropSound() { playRotatingSound(dropSoundList(), dropSoundPlayedIndex, lastPlayDropSoundTime); }
void mgrGame::playCostMoneySound() {
    playRotatingSound(costMoneySoundList(), costMoneySoundPlayedIndex, lastPlayCostMoneySoundTime);
}

void mgrGame::playMouseSoundTime() {
    if (Tools::nowMillisecond() - lastPlayMouseSoundTime < 1) return;
    mgrSound::playSoundById("10059");
    // Same method as in playRotatingSound() with 100 ms: after a sound at 1000, the next can play
    // from 1101.
    lastPlayMouseSoundTime = Tools::nowMillisecond() + 100;
}

void mgrGame::vibrate() {
    if (getVibrateEnable()) mgrSdk::vibrate("short", "light", std::nullopt);
}

void mgrGame::setVibrateEnable(bool value) {
    currSaveInfo.bDisableVibrate = !value;
    saveRecord();
    // Gives a short pulse as feedback for switching on. The setting is stored first because
    // vibrate() asks getVibrateEnable().
    if (value) vibrate();
}

// ---- carried food and map objects ----

engine::GameObject* mgrGame::genCarryFoodObject(int32_t foodId, engine::GameObject* parentObject) {
    engine::GameObject* obj = nullptr;
    // Food id 0 has no pool key, so such an object is always created anew.
    if (const std::string* key = carryObjectPoolKey(foodId))
        obj = Pool::Inst().getByKey<engine::Ref<engine::GameObject>>(*key, false).get();
    if (!obj) {
        obj = engine::GameObject::create("carryFoodObject");
        obj->addComponent<carryFoodObjectScript>()->setFoodId(foodId);
    }
    auto* script = obj->getComponent<carryFoodObjectScript>();
    // Covers a pooled object that has lost its script. An object with a script keeps its food id,
    // as the pool key already contains it.
    if (!script) {
        script = obj->addComponent<carryFoodObjectScript>();
        script->setFoodId(foodId);
    }
    obj->setActive(true);
    // Marks the object as in use, so repositionCarryObject() leaves its position alone.
    script->bIdle = false;
    obj->transform().setParent(parentObject ? &parentObject->transform() : nullptr, false);
    // A pooled object still has the transform of its last use, so scale, position and rotation are
    // reset after the parent is set.
    obj->transform().setLocalScale({1, 1, 1});
    obj->transform().setLocalPosition({0, 0, 0});
    obj->transform().setLocalRotation(engine::Quaternion::identity());
    return obj;
}

// Height at which the next object goes on the stack: the sum over the first MAX_STACK_COUNT
// children. Any object beyond that gets the same height. Children without the script add nothing.
float mgrGame::getHolderNextCarryObjectPosY(engine::GameObject* holder) {
    if (!holder) return 0;
    float y = 0;
    const int n = std::min(holder->transform().childCount(), MAX_STACK_COUNT);
    for (int i = 0; i < n; ++i)
        if (auto* s = holder->transform().getChild(i)->gameObject()->getComponent<carryFoodObjectScript>())
            y += s->getHeight();
    return y;
}

void mgrGame::repositionCarryObject(engine::GameObject* containerObject) {
    if (!containerObject) return;
    auto& holder = containerObject->transform();
    // Only idle objects are moved; those above the last of them change nothing (a stack in
    // a carrier's hands, which has none, needs no walk at all).
    int end = 0;
    // Searches from the top down for the last idle object, which ends the walk below.
    for (int i = holder.childCount(); i-- > 0;) {
        auto* s = holder.getChild(i)->gameObject()->getComponent<carryFoodObjectScript>();
        if (s && s->bIdle) {
            end = i + 1;
            break;
        }
    }
    float h = 0;
    for (int i = 0; i < end; ++i) {
        engine::Transform* child = holder.getChild(i);
        // An object being tweened is left to its tween, and its height is not added for the ones
        // above it.
        if (tween::isTweening(child)) continue;
        auto* s = child->gameObject()->getComponent<carryFoodObjectScript>();
        const float height = s ? s->getHeight() : 0;
        // The position is the middle of the object, so half its height is added to the stack
        // below: two objects of height 2 sit at 1 and 3. Objects that are not idle keep their
        // place but still take up height.
        if (s && s->bIdle) child->setLocalPosition({0, h + height / 2, 0});
        // The height stops growing at the last stack place, so further objects all rest on the
        // same base.
        if (i < MAX_STACK_COUNT - 1) h += height;
    }
}

namespace {
// Id 0 means no object and gives no key; other ids are put after the prefix, for example
// "foodId12". The prefix keeps equal ids of different kinds apart in the pool.
std::optional<std::string> keyed(const char* prefix, int32_t id) {
    if (id == 0) return std::nullopt;
    return std::string(prefix) + std::to_string(id);
}
std::optional<std::string> keyed(const char* prefix, const std::string& id) {
    if (id.empty()) return std::nullopt;
    return std::string(prefix) + id;
}
}  // namespace

std::optional<std::string> mgrGame::getNumberObjectPoolKey(const std::string& numberKey) {
    return keyed("custom_number_key_", numberKey);
}
std::optional<std::string> mgrGame::getFoodObjectPoolKey(int32_t foodId) { return keyed("foodId", foodId); }
std::optional<std::string> mgrGame::getCarryObjectPoolKey(int32_t foodId) { return keyed("carryFoodObject", foodId); }
// Cached form of getCarryObjectPoolKey() that avoids building the text on every call. The returned
// pointer stays valid because unordered_map does not move its elements when it grows.
const std::string* mgrGame::carryObjectPoolKey(int32_t foodId) {
    if (foodId == 0) return nullptr;
    // Made from the id alone, so it holds no state to reset; entries stay where they are.
    static std::unordered_map<int32_t, std::string> keys;
    auto it = keys.find(foodId);
    // Reading the optional without a check is allowed here, since id 0, the one case without a
    // key, has already returned.
    if (it == keys.end()) it = keys.emplace(foodId, *getCarryObjectPoolKey(foodId)).first;
    return &it->second;
}
std::optional<std::string> mgrGame::getDressObjectPoolKey(int32_t dressId) { return keyed("dressId", dressId); }
std::optional<std::string> mgrGame::getDriveObjectPoolKey(int32_t driveId) { return keyed("driveId", driveId); }
std::optional<std::string> mgrGame::getSkinObjectPoolKey(int32_t id) { return keyed("skinId", id); }
std::optional<std::string> mgrGame::getFarmPlantObjectPoolKey(const std::string& seedId) {
    return keyed("farm_plant_seedId", seedId);
}
std::optional<std::string> mgrGame::getCustomerObjectPoolKey(const std::string& customerId) {
    return keyed("customerId", customerId);
}

void mgrGame::showAddText(int64_t value, engine::Vector3 pos, int32_t headIconItemId) {
    // Reuses a pooled text if there is one; otherwise the stage's template is copied under the
    // template's own parent. With no pooled text and no template, nothing is shown.
    engine::GameObject* obj = Pool::Inst().getByKey<engine::Ref<engine::GameObject>>(POOL_KEY_TYPE::moneyAddText, false).get();
    if (!obj) {
        stageBase* stage = currStageBase.get();
        MoneyAddTextScript* tmpl = stage ? stage->scriptMoneyAddTextTemplate.get() : nullptr;
        if (!tmpl) {
            engine::Log::warning("mgrGame.showAddText: no stage text template");
            return;
        }
        auto* parent = tmpl->transform().parent();
        obj = engine::instantiate(*tmpl->gameObject(), parent ? parent->gameObject() : nullptr);
    }
    // Turned to the stored camera rotation so that the text faces the viewer; set on every use, as
    // a pooled text keeps its old rotation.
    obj->transform().setRotation(mainCameraLookRot);
    obj->transform().setPosition(pos);
    obj->setActive(true);
    if (auto* text = obj->getComponent<MoneyAddTextScript>())
        text->setNum("+" + Tools::formatNumber(value, false), headIconItemId);
}

// A plain box around the main camera on x and z, not a true view test: 15 to each side, 20 behind
// and 50 ahead along z, borders excluded. Height is ignored. With the camera at z 0, a point at z
// 49 can be inside and one at z 50 is not. Without a stage or camera the answer is false.
bool mgrGame::isPosInPlayerEyeArea(engine::Vector3 checkPos) {
    stageBase* stage = currStageBase.get();
    engine::GameObject* cam = stage ? stage->mainCameraObject.get() : nullptr;
    if (!cam) return false;
    const engine::Vector3 p = cam->transform().position();
    return p.x - 15 < checkPos.x && checkPos.x < p.x + 15 && p.z - 20 < checkPos.z && checkPos.z < p.z + 50;
}

// ---- camera requests ----

void mgrGame::addForceCameraMoveToTarget(engine::Vector3 targetPos, engine::GameObject* followTargetObj,
                                         float stayTime, std::function<void()> action1,
                                         std::function<void()> action2, std::function<void()> action3,
                                         float moveDur, const std::string& tipWord, int32_t tipBnlockBuildingId) {
    CommonParamObjectStruct p;
    p.paramVe31 = targetPos;
    p.paramGO1 = engine::Ref<engine::GameObject>(followTargetObj);
    // A stay or move time of 0 or less asks for the default, 1 for the stay and 0.5 for the move.
    p.paramFloat1 = stayTime > 0 ? stayTime : 1;
    p.paramFloat2 = moveDur > 0 ? moveDur : 0.5f;
    p.paramString1 = tipWord;
    p.paramInt1 = tipBnlockBuildingId;
    p.action1 = std::move(action1);
    p.action2 = std::move(action2);
    p.action3 = std::move(action3);
    MavEventDispatcher::DispatchEventImm(BASE_MSG::FORCE_CAMERA_MOVE_TO_TARGET, std::move(p));
}

void mgrGame::addFollowBuildingCameraMove(int32_t buildingId, engine::Vector3 targetPos, std::function<void()> action1,
                                          std::function<void()> action2, std::function<void()> action3) {
    // Passes 0 for both times to get those defaults, with no object to follow and no tip text; the
    // building id travels in paramInt1.
    addForceCameraMoveToTarget(targetPos, nullptr, 0, std::move(action1), std::move(action2), std::move(action3), 0,
                               {}, buildingId);
}

void mgrGame::genAdDrive(int32_t driveId) { MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_GEN_AD_DRIVE, driveId); }

// ---- timer loop ----

std::string mgrGame::addTimerLoopCall(TimerDataStruct& data) { return loop_.add(data); }

std::string mgrGame::addTimerLoopCall(TimerDataStruct&& data) {
    // Inside the function the parameter can be named, but the data is moved into a local of its
    // own so that loop_.add() gets an lvalue, as in the other overload, and the caller's object is
    // given up.
    TimerDataStruct d = std::move(data);
    return loop_.add(d);
}

std::string mgrGame::addTimerLoopCallByParam(const engine::Lifetime* caller, std::function<void(float)> timerCall,
                                             std::function<void()> stopCall, int64_t millionSecDur,
                                             int32_t loopCount, bool bExecOnceNow) {
    TimerDataStruct d;
    d.caller = caller;
    d.timerCall = std::move(timerCall);
    d.stopCall = std::move(stopCall);
    d.dur = static_cast<float>(millionSecDur);
    d.loopCount = loopCount;
    // A wait of 0 makes the first call due on the next tick; otherwise a full interval passes
    // first. Times are in milliseconds.
    d.nextExecLeftTime = bExecOnceNow ? 0 : static_cast<float>(millionSecDur);
    return loop_.add(d);
}

std::string mgrGame::callLater(int64_t millionSecDur, std::function<void(float)> callback,
                               const engine::Lifetime* caller) {
    // A loop call with a count of 1 and no stop callback. The returned id can be given to
    // stopTimerLoop() to cancel it.
    return addTimerLoopCallByParam(caller, std::move(callback), nullptr, millionSecDur, 1, false);
}

void mgrGame::stopTimerLoop(const std::string& uId) { loop_.stop(uId); }

void mgrGame::onTimerLoopTick() {
    const double now = engine::Time::unscaledTime();
    // Real time since the last tick in milliseconds, at most 1000, so a stall of 5 seconds counts
    // as one second and does not set off a burst of calls.
    const float dt = static_cast<float>(std::min(1.0, now - lastTickTime_) * 1000.0);
    // Updated before the pause check, so time spent paused is not handed to the loop when it
    // resumes.
    lastTickTime_ = now;
    if (bPauseEvent) return;
    // Unscaled time and the time scale are passed separately, and a clock that steps back counts
    // as 0.
    loop_.tick(std::max(0.0f, dt), engine::Time::timeScale());
}

// Clears the state held outside the record; currSaveInfo is not touched. The timer loop runs again
// only after onManagerStart() has set it up.
void mgrGame::resetStatics() {
    currStageBase.reset();
    currStageObject.reset();
    panelGame.reset();
    _beginTime = 0;
    bPlayerTouchStarted = false;
    mainCameraLookRot = engine::Quaternion::identity();
    cameraOriginPos = {};
    customCameraAppendDistanceRatio = 0;
    grandFatherPosUsedDict.clear();
    delayLoadBuildingTypeList.clear();
    lastTriggerGotItemThreeRewardTime = 0;
    buildingType2ExistCustomerCountDict.clear();
    alertDialogIndex = 1;
    bAlertedDogHouseDialog = false;
    bPauseEvent = false;
    loop_.clear();
    lastTickTime_ = 0;
    loopTimer_.reset();
    carrySoundPlayedIndex = dropSoundPlayedIndex = costMoneySoundPlayedIndex = 0;
    lastPlayCarrySoundTime = lastPlayDropSoundTime = lastPlayCostMoneySoundTime = lastPlayMouseSoundTime = 0;
    autoAlertLimitLessStackTime_ = 0;
    luckMoneyPopTime_ = 0;
    // Stopped as well as dropped, so a level change still waiting does not fire after the reset.
    if (nextLevelTimer_) nextLevelTimer_->stop();
    nextLevelTimer_.reset();
}
