#pragma once
// The game record (stage and level, kill tallies, stage-guide completion, speed-up window,
// daily flags and ad counters), the process-wide references to the current stage, and the
// shared game timer loop: one 16 ms framework timer that drives every repeating or delayed
// game rule in milliseconds of game time. Also the stage's levels (a level clears when
// its enemies are killed; the next one starts toNextLevelTime seconds later on the wall
// clock, also across a restart), stage-guide completion, the game speed-up window, the
// base coin and diamond amounts of rewards, the rotating pick-up, drop and pay sounds
// with vibration, the carried-food stacking helpers, pool keys, the floating "+N" text
// and the forced camera requests.
//
// Timer loop, per tick: elapsed = min(1 s, real time since the previous tick); while
// bPauseEvent is set nothing else happens; otherwise GameTimerLoop::tick (removals, then
// the entries added since the previous tick join, then one pass; see GameTimerLoop.h).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/config/db_d.h"
#include "framework/core/Timer.h"
#include "game/state/GameTimerLoop.h"
#include "game/state/ManagerBase.h"
#include "game/state/TimerDataStruct.h"
#include "game/state/records/ItemInfo.h"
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

    // ---- general parameter record ----
    // The payload of "FORCE_CAMERA_MOVE_TO_TARGET" and "MSG_BUILDING_CAMERA_WORD_GUIDE"
    // (dispatched by value). A forced camera move uses paramVe31 (target), paramGO1
    // (object to follow), paramFloat1 (stay, s), paramFloat2 (move, s), paramString1
    // (tip word), paramInt1 (building id of the tip), action1 (on arrival), action2
    // (after the stay) and action3 (when the camera is back).
    struct CommonParamObjectStruct {
        int32_t paramInt1 = 0, paramInt2 = 0, paramInt3 = 0;
        float paramFloat1 = 0, paramFloat2 = 0, paramFloat3 = 0;
        int64_t paramLong1 = 0, paramLong2 = 0, paramLong3 = 0;
        bool paramBool1 = false, paramBool2 = false, paramBool3 = false;
        std::string paramString1, paramString2, paramString3;
        engine::Ref<engine::GameObject> paramGO1, paramGO2, paramGO3;
        engine::Vector3 paramVe31, paramVe32, paramVe33;
        engine::Vector2 paramVe21, paramVe22, paramVe23;
        std::function<void()> action1, action2, action3;
    };

    // ---- stage levels and enemies ----
    // A level id is a stage_level_db id; the record keeps the level reached per stage.
    // A missing stage_level_db or role_db row is logged once and reads as "no row": a
    // level without a row has nothing to kill and no wait.
    static int32_t getCurrStageId() { return currSaveInfo.stageId == 0 ? 1 : currSaveInfo.stageId; }
    // Creates an entry of 0 (in memory, not saved) when the stage has none.
    static int32_t getCurrLevelId();
    // Stores, saves, queues "MSG_CURRENT_STAGE_LEVEL_CHANGED".
    static void setCurrLevelId(int32_t value);
    // Current level id + 1; + 2 while the level is cleared and its wait runs.
    static int32_t getQuestCheckLevelId();
    // One kill of role `enemyId` in the current level; the special enemy "1" counts
    // only in level 0.
    static void addKilledEnemy(const std::string& enemyId);
    // Every id of the level's enemyInfos killed exactly as often as it occurs there.
    static bool isKilledAllEnemy();
    static std::vector<int32_t> getLeftEnemyInfoList();
    // Whether getLeftEnemyInfoList() is not empty, without making the list.
    static bool hasLeftEnemy();
    // Stamps the clear (once), saves, then startTimerToNextLevel().
    static void markKilledAllLevelEnemyTime();
    // Seconds until the next level; 0 when the level has no stamp.
    static int32_t getLeftToNextStageTime();
    // The advance of a cleared level once toNextLevelTime has passed on the wall clock
    // (a framework timer for what is left); nothing for the last level.
    static void startTimerToNextLevel();
    static bool isCurrStageTipedStrongEnemy();
    static void markCurrStageTipedStrongEnemy();

    // ---- stage guides ----
    static bool startStageGuide(int32_t guideId);
    static int32_t getCurrStageGuidingId() { return currSaveInfo.currStageGuidingId; }
    static void resetCurrStageGuidingId();
    static void markCompletedStageGuideId(int32_t guideId);
    static void markUncompletedStageGuideId(int32_t guideId);
    // True for an id of 0 or less.
    static bool isCompletedStageGuideId(int32_t guideId);
    // Latches true once every bMainGuide row is completed.
    static bool isAllStageGuideCompleted();
    static void markReceiveGuideMoney(const std::string& key);
    static bool isReceiveGuideMoney(const std::string& key);
    static void markBuildingCameraWordGuide(const std::string& buildingId);
    static bool isBuildingCameraWordGuided(const std::string& buildingId);

    // ---- game speed-up ----
    static const std::vector<int32_t>& gameSpeedCount2TimeSecList();
    static constexpr int64_t GAME_SPEED_UP_MAX_AHEAD = 43200;
    // Seconds the next speed-up grants.
    static int32_t getGameSpeedUpTime();
    static int32_t getGameSpeedUpMaxTime() { return gameSpeedCount2TimeSecList().back(); }
    static int32_t getGameSpeedUpTotalTimeByCount(int32_t count);
    // One speed-up: item "510" + 1, the window extended (at most 12 hours ahead).
    static void gameSpeedUpOnce();
    static int32_t getGameSpeedUpLeftTime();
    static int32_t getDailySpeedUpCount() { return currSaveInfo.dailySpeedGameUpCout; }
    static int32_t getHistorySpeedUpCount() { return currSaveInfo.historySpeedGameUpCout; }
    static float getGameSpeedUpScale() { return 2; }

    // ---- economy ----
    // max(1, floor(largest next-level (or current-level) upgradeCost of role types 1, 3,
    // 2, 4 x 0.6)).
    static int32_t getBasicCoinMoneyCount();
    // max(1, floor(largest cost of the current research layer's front entries x 0.3)).
    static int32_t getBasicDiamondMoneyCount();
    // Tab 3: snail owned; tab 2: role types 1, 3, 4, 2 at level 9 or more; others open.
    static bool isUnlockedResearchTab(int32_t tabIndex);
    // Diamonds (19 in 100, once tab 2 is open) or coins, moneyRatio x the base amount.
    static ItemInfo genGrandfatherAdReward(int32_t moneyRatio);

    // ---- sounds and vibration ----
    static constexpr int64_t MAX_SOUND_TOGTHER_GAP = 150;
    static const std::vector<std::string>& carrySoundList();
    static const std::vector<std::string>& dropSoundList();
    static const std::vector<std::string>& costMoneySoundList();
    static inline int32_t carrySoundPlayedIndex = 0;
    static inline int32_t dropSoundPlayedIndex = 0;
    static inline int32_t costMoneySoundPlayedIndex = 0;
    static inline int64_t lastPlayCarrySoundTime = 0;
    static inline int64_t lastPlayDropSoundTime = 0;
    static inline int64_t lastPlayCostMoneySoundTime = 0;
    static inline int64_t lastPlayMouseSoundTime = 0;
    // Rotating sounds: within 150 ms of the previous one the next pitch (holding the
    // last), else the first; a call within ~10 ms of the previous play is dropped.
    static void playCarrySound();
    static void playDropSound();
    static void playCostMoneySound();
    static void playMouseSoundTime();
    static void vibrate();
    static void setVibrateEnable(bool value);
    static bool getVibrateEnable() { return !currSaveInfo.bDisableVibrate; }

    // ---- carried food and map objects ----
    static int32_t getStackCount() { return 50; }
    // A pooled or new "carryFoodObject" bound to the food, active, not idle, under
    // parentObject at local zero with scale 1.
    static engine::GameObject* genCarryFoodObject(int32_t foodId, engine::GameObject* parentObject);
    // Sum of the heights of the holder's first MAX_STACK_COUNT children.
    static float getHolderNextCarryObjectPosY(engine::GameObject* holder);
    // Restacks the idle children that are not being tweened.
    static void repositionCarryObject(engine::GameObject* containerObject);
    static std::string getZuanObjectPoolKey() { return "zuanshi_object_key"; }
    // Null (nullopt) for an empty key or an id of 0.
    static std::optional<std::string> getNumberObjectPoolKey(const std::string& numberKey);
    static std::optional<std::string> getFoodObjectPoolKey(int32_t foodId);
    static std::optional<std::string> getCarryObjectPoolKey(int32_t foodId);
    // The same key, made once per food id and kept; null for an id of 0.
    static const std::string* carryObjectPoolKey(int32_t foodId);
    static std::optional<std::string> getDressObjectPoolKey(int32_t dressId);
    static std::optional<std::string> getDriveObjectPoolKey(int32_t driveId);
    static std::optional<std::string> getSkinObjectPoolKey(int32_t id);
    static std::string getPlayerIdleEffectObject(const std::string& name) { return "player_idle_effect_object_" + name; }
    static std::string getStageEffectObject(const std::string& name) { return "state_effect_object_" + name; }
    static std::optional<std::string> getFarmPlantObjectPoolKey(const std::string& seedId);
    static std::optional<std::string> getCustomerObjectPoolKey(const std::string& customerId);
    static std::string getTrainCustomerObject() { return "customerId_train_customer"; }
    static std::string getMouseObjectPoolKey() { return "_mouseObject"; }
    // The floating "+N" text at pos; nothing without a stage or its template.
    static void showAddText(int64_t value, engine::Vector3 pos, int32_t headIconItemId);
    static bool isPosInPlayerEyeArea(engine::Vector3 checkPos);

    // ---- camera requests ----
    // "FORCE_CAMERA_MOVE_TO_TARGET" at once; a stay of 0 or less becomes 1 s, a move of 0
    // or less 0.5 s.
    static void addForceCameraMoveToTarget(engine::Vector3 targetPos, engine::GameObject* followTargetObj,
                                           float stayTime, std::function<void()> action1,
                                           std::function<void()> action2, std::function<void()> action3,
                                           float moveDur, const std::string& tipWord,
                                           int32_t tipBnlockBuildingId);
    static void addFollowBuildingCameraMove(int32_t buildingId, engine::Vector3 targetPos,
                                            std::function<void()> action1, std::function<void()> action2,
                                            std::function<void()> action3);

    // ---- present without a caller ----
    static void genAdDrive(int32_t driveId);
    static void markAutoAlertLimitLessStack() { autoAlertLimitLessStackTime_ = nowSecondStamp(); }
    static int64_t getAutoAlertLimitLessStackTime() { return autoAlertLimitLessStackTime_; }
    static void markLuckMoneyPopTime() { luckMoneyPopTime_ = nowSecondStamp(); }
    static int64_t getLuckMoneyPopPassedTime() { return nowSecondStamp() - luckMoneyPopTime_; }

    static void resetStatics();

protected:
    void onManagerStart() override;

private:
    void onMsgAddCustomer(const std::any& data);
    void onMsgRemoveCustomer(const std::any& data);
    void onMsgRoleTypeDead(const std::any& data);

    static void playRotatingSound(const std::vector<std::string>& list, int32_t& index, int64_t& lastTime);
    static const db_d::stage_level_db* levelRow(int32_t levelId);
    // The kills of the level's enemies by id (as text); null before its first kill.
    static const std::map<std::string, int32_t>* killTally(int32_t levelId);
    static void advanceToNextLevel(int32_t levelId);
    static int64_t nowSecondStamp();

    static inline int64_t autoAlertLimitLessStackTime_ = 0;
    static inline int64_t luckMoneyPopTime_ = 0;
    static inline TimerPtr nextLevelTimer_;
    static inline GameTimerLoop loop_;
    static inline double lastTickTime_ = 0;
    static inline TimerPtr loopTimer_;
};

inline mgrGame::SaveInfo mgrGame::currSaveInfo;
