#pragma once
// The game record (stage and level, kill tallies, stage-guide completion, speed-up window,
// daily flags and ad counters), the process-wide references to the current stage, and the
// shared game timer loop: one 16 ms framework timer that drives every repeating or delayed
// game rule in milliseconds of game time.
//
// Timer loop, per tick: elapsed = min(1 s, real time since the previous tick); while
// bPauseEvent is set nothing else happens; otherwise GameTimerLoop::tick (removals, then
// the entries added since the previous tick join, then one pass; see GameTimerLoop.h).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/core/Timer.h"
#include "game/state/GameTimerLoop.h"
#include "game/state/ManagerBase.h"
#include "game/state/TimerDataStruct.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

class stageBase;
class PanelGame;

class mgrGame : public ManagerBase<mgrGame> {
public:
    static constexpr const char* RECORD_KEY = "mgrGame";

    struct SaveInfo {
        int32_t tmpRecordId = 0;
        bool bAllStageGuideCompleted = false;
        int32_t stageId = 0;
        std::map<std::string, int32_t> stage2LevelIdDict;
        std::map<std::string, int64_t> lastKilledAllLevelEnemyTimeDict;
        int64_t lastFailShowTipTime = 0;
        std::map<std::string, bool> buildingCameraWordGuideDict;
        std::map<std::string, std::map<std::string, int32_t>> levelId2KilledEnemyCountDict;
        std::map<std::string, bool> levelId2StrongTipFlagDict;
        int32_t energyInfiniteAdLookedCount = 0;
        int64_t lastEnergyInfiniteTime = 0;
        bool bDisableVibrate = false;
        std::map<std::string, bool> receiveGuideMoneyDict;
        int32_t currStageGuidingId = 0;
        std::map<std::string, bool> completedStageGuideDict;
        bool bShowStartAni = false;
        bool bFirstGuidePlayer = false;
        bool bReceivedCustomerEatMoneyOnce = false;
        bool bAddFavoriteSuccess = false;
        int64_t gameSpeedUpCompletedTime = 0;
        int32_t dailySpeedGameUpCout = 0;
        int32_t historySpeedGameUpCout = 0;
        bool bDailyNavigateLaunchRewardScene = false;
        bool bDailyReceivedNavigateLaunchReward = false;
        int64_t lastGameLoginTime = 0;
        int32_t adGrandfatherAdOpenChestCount = 0;
        int32_t adedAntSupportCount = 0;
        int32_t adedSkinNaikeCount = 0;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    // ---- statics other code reads and writes ----
    static inline engine::Ref<stageBase> currStageBase;
    static inline engine::Ref<engine::GameObject> currStageObject;
    static inline engine::Ref<PanelGame> panelGame;
    static inline int64_t _beginTime = 0;
    static inline bool bPlayerTouchStarted = false;
    static inline engine::Quaternion mainCameraLookRot = engine::Quaternion::identity();
    static inline engine::Vector3 cameraOriginPos;
    static inline float customCameraAppendDistanceRatio = 0;
    static constexpr float CMAREA_MOVE_DISTANCE = 25;
    static constexpr int32_t FOOD_ID_BLOCK = 7001;
    static constexpr int32_t FOOD_ID_EGG = 7002;
    static constexpr int32_t FOOD_ID_MEAT = 7003;
    static constexpr float CARRY_OBJECT_HEIGHT = 0.4f;
    static constexpr int32_t MAX_STACK_COUNT = 24;
    static inline std::map<int32_t, int32_t> grandFatherPosUsedDict;
    static inline std::vector<int32_t> delayLoadBuildingTypeList;
    static const std::map<int32_t, std::string>& step2IconPathDict();
    static inline int64_t lastTriggerGotItemThreeRewardTime = 0;
    static inline std::map<std::string, int32_t> buildingType2ExistCustomerCountDict;
    // Declared with their start values; nothing reads them.
    static constexpr int32_t AD_NO_LIMIT_CARRY_COUNT = 50;
    static constexpr int32_t MAX_UNRECEIVE_QIAN_COUNT = 100;
    static inline int32_t alertDialogIndex = 1;
    static constexpr int32_t MAX_WAIT_CUSTOMER_COUNT = 18;
    static inline bool bAlertedDogHouseDialog = false;

    // ---- record and flags (each setter saves) ----
    // Stage clamp, daily reset, login time; saves.
    static void afterLoadRecord();
    static bool isShowedStartAni() { return currSaveInfo.bShowStartAni; }
    static void markShowStartAni();
    static bool isFirstGuidePlayer() { return true; }
    static void markFirstGuidePlayer();
    static bool isAddFavoriteSuccess() { return currSaveInfo.bAddFavoriteSuccess; }
    static void markAddFavoriteSuccess();
    static bool isDailyNavigateLaunchRewardScene() { return currSaveInfo.bDailyNavigateLaunchRewardScene; }
    static void markDailyNavigateLaunchRewardScene();
    static bool isDailyReceivedNavigateLaunchReward() { return currSaveInfo.bDailyReceivedNavigateLaunchReward; }
    static void markDailyReceivedNavigateLaunchReward();
    static void changeAdGrandfatherAdOpenChestCount(int32_t delta);
    static int32_t getAdGrandfatherAdOpenChestCount() { return currSaveInfo.adGrandfatherAdOpenChestCount; }
    static void addAdedAntSupportCount();
    static int32_t getAdedAntSupportCount() { return currSaveInfo.adedAntSupportCount; }
    static void addAdedSkinNaikeCount();
    static int32_t getAdedSkinNaikeCount() { return currSaveInfo.adedSkinNaikeCount; }
    // Unlimited energy lasts 86400 s from lastEnergyInfiniteTime (when above 0).
    static bool isEnergyInfiniteValiding();
    static int64_t getEnergyInfiniteStartTime() { return currSaveInfo.lastEnergyInfiniteTime; }
    static int64_t getBeginGamePassTime();
    static int32_t getExistCustomerCountByBuildingType(int32_t buildingType);
    static void setCustomCameraAppendDistanceRatio(float ratio) { customCameraAppendDistanceRatio = ratio; }
    static float getCustomCameraAppendDistanceRatio() { return customCameraAppendDistanceRatio; }

    // ---- shared game timer loop ----
    static constexpr float TIMER_LOOP_INTERVAL = 0.016f;  // seconds of real time
    static constexpr float MAX_TICK_ELAPSED_MS = 1000;

    // Numbers the entry (data.uId), raises data.dur to at least 16 ms; it joins at the next
    // tick. The caller fills owner, interval, callback (and nextExecLeftTime for a first
    // call that is to wait) beforehand.
    static std::string addTimerLoopCall(TimerDataStruct& data);
    static std::string addTimerLoopCall(TimerDataStruct&& data);
    // An entry of `millionSecDur` ms; the first call at the first tick when bExecOnceNow,
    // else one interval later.
    static std::string addTimerLoopCallByParam(const engine::Lifetime* caller, std::function<void(float)> timerCall,
                                               std::function<void()> stopCall, int64_t millionSecDur,
                                               int32_t loopCount, bool bExecOnceNow);
    // One call `millionSecDur` ms of game time from now, unless `caller` is gone by then.
    static std::string callLater(int64_t millionSecDur, std::function<void(float)> callback,
                                 const engine::Lifetime* caller);
    // Removal (and the entry's stopCall) at the next tick; a stopped entry makes no
    // further call, also one that has not joined the loop yet.
    static void stopTimerLoop(const std::string& uId);
    // While paused the loop does nothing and the elapsed time of those ticks is dropped.
    static void pauseEvent() { bPauseEvent = true; }
    static void resumeEvent() { bPauseEvent = false; }
    // The tick run by the 16 ms framework timer.
    static void onTimerLoopTick();
    static GameTimerLoop& timerLoop() { return loop_; }

    static inline bool bPauseEvent = false;

    // ---- stage levels (their rules come with the level logic) ----
    static void startTimerToNextLevel();

    static void resetStatics();

protected:
    void onManagerStart() override;

private:
    void onMsgAddCustomer(const std::any& data);
    void onMsgRemoveCustomer(const std::any& data);
    void onMsgRoleTypeDead(const std::any& data);

    static inline GameTimerLoop loop_;
    static inline double lastTickTime_ = 0;
    static inline TimerPtr loopTimer_;
};

inline mgrGame::SaveInfo mgrGame::currSaveInfo;
