#pragma once
// The start-up scene: one loading job holding the whole start of the game, entered once
// the job is done. The nine object templates load first, all at once; then, one after
// another (each 0.016 s after the previous one reported), the five UI packages, the SDK
// start, the save record, the configuration, the base modules, the preload list's steps,
// the game-state managers in their fixed order and the privacy prompt.
//
// A package or template that fails, and a step that reports false, leave the list running.
// Two waits stop it on purpose: the SDK start has no time-out (the save record must be
// read from the SDK's store), and logs what it waits for every 10 s; a configuration that
// cannot be loaded stops start-up with an error in the log and on the loading panel
// ("RES_LOAD_ERROR", payload: the message) instead of starting managers on null tables.
//
// Entering it sets the default click sound, the toast queues, the background downloads and
// the held SDK messages, and opens the main game panel on "WAIT_LOADING_CLOSE".
#include <array>
#include <string>
#include <vector>

#include "framework/view/SceneBase.h"

class SceneSplash : public SceneBase {
public:
    static constexpr const char* WAIT_LOADING_CLOSE = "WAIT_LOADING_CLOSE";
    static constexpr const char* RES_LOAD_ERROR = "RES_LOAD_ERROR";
    static constexpr float kSdkPoll = 0.001f;
    static constexpr float kSdkWaitLogInterval = 10.0f;
    static constexpr int kFrameRate = 60;
    static constexpr int kTweenCapacity = 1250;
    static constexpr int kSequenceCapacity = 312;

    static constexpr std::array<const char*, 5> UI_PACKAGES{
        "Assets/Game/kev/base/base", "Assets/Game/kev/baseFont/baseFont", "Assets/Game/kev/channel/channel",
        "Assets/Game/kev/main/main", "Assets/Game/kev/PanelGuide/PanelGuide"};
    static constexpr std::array<const char*, 9> GAME_RES{
        "Assets/Game/res/prefab/ProgressObject.prefab",   "Assets/Game/res/prefab/carryFoodObject.prefab",
        "Assets/Game/res/role/player01.prefab",           "Assets/Game/res/prefab/moneyAddText.prefab",
        "Assets/Game/res/prefab/guide/GuideFingerObject.prefab", "Assets/Game/res/prefab/guide/GuideArrow.prefab",
        "Assets/Game/res/prefab/carryUnlockArea.prefab",  "Assets/Game/res/stage/stage01.prefab",
        "Assets/Game/res/prefab/map01.prefab"};
    // The game-state components, added to the entry object in this order.
    static constexpr std::array<const char*, 20> MANAGERS{
        "mgrSound",           "mgrDebug",        "mgrVideoRecorder",     "mgrBambooMap",
        "mgrGame",            "mgrGuide",        "mgrDownload",          "mgrSign",
        "mgrQuest",           "mgrBuilding",     "mgrMainRole",          "mgrBoxItem",
        "mgrInviteReward",    "mgrDiamondTree",  "mgrCherryTree",        "mgrIncubateBuilding",
        "mgrFoodStoreBuilding", "mgrQueneDeliveryBuilding", "mgrResearch", "mgrOfflineReward"};

    TaskManager::Ptr curTask;

    TaskManager::Ptr getTaskManager() override;
    void onEnter(const std::any& param) override;
    void onExit() override {}

    // What start-up did, in order ("package:Assets/Game/kev/base/base", "initNative",
    // "manager:mgrSound", ...); for the runner and the tests.
    static inline std::vector<std::string> startOrder;

    static void initNative(SuccessCallback done);
    static void initFileRecord(SuccessCallback done);
    static void initGameCfg(SuccessCallback done);
    static void initBaseModule(SuccessCallback done);
    static void initManager(SuccessCallback done);
    static void initGameRes(const TaskManager::Ptr& task);
    static void enterPrivacyTip(SuccessCallback done);

    static void reset();
};
