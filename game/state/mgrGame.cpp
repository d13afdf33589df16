#include "game/state/mgrGame.h"

#include <algorithm>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "platform/engine/Time.h"

namespace {

// The text of a customer payload (a building type as text or as a number); null for
// anything else.
std::optional<std::string> payloadText(const std::any& data) {
    if (auto* s = std::any_cast<std::string>(&data)) return *s;
    if (auto* i = std::any_cast<int32_t>(&data)) return std::to_string(*i);
    if (auto* l = std::any_cast<int64_t>(&data)) return std::to_string(*l);
    return std::nullopt;
}

}  // namespace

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
    startTimerToNextLevel();

    lastTickTime_ = engine::Time::unscaledTime();
    if (loopTimer_) loopTimer_->stop();
    loopTimer_ = Timer::callLoop(TIMER_LOOP_INTERVAL, [] { onTimerLoopTick(); }, gameObject());

    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_ROLE_TYPE_DEAD, this,
                                      [this](const std::any& d) { onMsgRoleTypeDead(d); });
}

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

bool mgrGame::isEnergyInfiniteValiding() {
    const int64_t start = currSaveInfo.lastEnergyInfiniteTime;
    if (start <= 0) return false;
    return Tools::nowSecond() - start < 86400;
}

int64_t mgrGame::getBeginGamePassTime() { return Tools::nowSecond() - _beginTime; }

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
    buildingType2ExistCustomerCountDict[*key] += 1;
}

void mgrGame::onMsgRemoveCustomer(const std::any& data) {
    auto key = payloadText(data);
    if (!key) {
        engine::Log::warning("mgrGame: MSG_REMOVE_CUSTOMER without a building type");
        return;
    }
    auto it = buildingType2ExistCustomerCountDict.find(*key);
    if (it != buildingType2ExistCustomerCountDict.end()) it->second = std::max(0, it->second - 1);
}

// The level rules (kills, clearing a level, the wait for the next) come with the stage
// level logic; until then a dead role changes nothing and no wait is resumed.
void mgrGame::onMsgRoleTypeDead(const std::any&) {}
void mgrGame::startTimerToNextLevel() {}

// ---- timer loop ----

std::string mgrGame::addTimerLoopCall(TimerDataStruct& data) { return loop_.add(data); }

std::string mgrGame::addTimerLoopCall(TimerDataStruct&& data) {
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
    d.nextExecLeftTime = bExecOnceNow ? 0 : static_cast<float>(millionSecDur);
    return loop_.add(d);
}

std::string mgrGame::callLater(int64_t millionSecDur, std::function<void(float)> callback,
                               const engine::Lifetime* caller) {
    return addTimerLoopCallByParam(caller, std::move(callback), nullptr, millionSecDur, 1, false);
}

void mgrGame::stopTimerLoop(const std::string& uId) { loop_.stop(uId); }

void mgrGame::onTimerLoopTick() {
    const double now = engine::Time::unscaledTime();
    const float dt = static_cast<float>(std::min(1.0, now - lastTickTime_) * 1000.0);
    lastTickTime_ = now;
    if (bPauseEvent) return;
    loop_.tick(std::max(0.0f, dt), engine::Time::timeScale());
}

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
}
