#pragma once
// The stage root: the component on the top object of the stage template. It registers as
// mgrGame::currStageBase, loads the map of the current map number into itself, moves the
// main ant every frame from the joystick (with the top-lane rules above the colony),
// smooth-follows the ant with the camera pivot "MainCamera", holds the stage's pause
// reasons, spawns the dead-enemy food holder per dead enemy, and plays the forced camera
// moves: newest first, one at a time, only after the player's first touch.
//
// A stage root destroyed while its map still loads releases the map's waiting reason.
//
// Frame order: update moves the ant (nothing while paused, while a forced move runs or
// while the ant has no hit points); lateUpdate pins the ant to y = 0 and moves the camera.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/IEventListener.h"
#include "game/state/mgrGame.h"
#include "game/world/places/MoneyAddTextScript.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Asset.h"
#include "platform/engine/CharacterController.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Rigidbody.h"
#include "platform/tween/Sequence.h"

class playerScript;
class baseBuildingScript;
class EnemyDeadFoodHolderScript;
class GuideFingerObjectScript;
class GuideArrowScript;

class stageBase : public engine::Component, public IEventListener {
public:
    static constexpr const char* WAIT_ADAPT_NEW_MAP = "--adapt_new_map";
    static constexpr const char* MAIN_CAMERA_NAME = "MainCamera";
    static constexpr float MAP_READY_DELAY = 0.5f;     // s of real time after the map is shown
    static constexpr float CAMERA_FOLLOW_SMOOTH = 0.3f;
    static constexpr float FORCE_FOLLOW_SMOOTH = 0.5f;
    static constexpr float FORCE_MOVE_DEFAULT = 0.5f;  // move and stay when the request gives none
    static constexpr float TOP_LANE_ENTER_Z = 0.1f;
    static constexpr float TOP_LANE_LEAVE_Z = -0.11f;
    static constexpr float TOP_LANE_Z = 0.11f;
    static constexpr float TOP_LANE_WAY_DOWN_X = 0.2f;
    static constexpr float FACING_LERP = 0.3f;
    static constexpr int64_t DELAY_LOAD_TICK_DONE_MS = 150;
    static constexpr int64_t DELAY_LOAD_TICK_GUIDING_MS = 3000;
    static constexpr int64_t DELAY_LOAD_PENDING_SEC = 100;

    // ---- template fields ----
    engine::Ref<EnemyDeadFoodHolderScript> scriptEnemyDeadFood;
    engine::Ref<MoneyAddTextScript> scriptMoneyAddTextTemplate;
    engine::Ref<GuideFingerObjectScript> guideFingerObjectScript;
    engine::Ref<GuideArrowScript> guideArrowScript;
    engine::Ref<engine::GameObject> effectCollectionContainerObject;
    bool bIgnoreJoysticker = false;

    // ---- found at creation ----
    engine::Ref<playerScript> mainRoleScript;
    engine::Ref<engine::Animator> mainRoleAnimator;
    engine::Ref<engine::Rigidbody> mainRoleRigidBody;
    engine::Ref<engine::CharacterController> mainRoleController;
    engine::Ref<engine::GameObject> mainCameraObject;

    // ---- runtime state ----
    int32_t MAP_ROT_VALUE2 = 0;
    engine::Ref<engine::GameObject> showSceneMapObject;
    engine::Vector3 cameraTargetPos{0, 0, 0};
    engine::Vector3 cameraVelocity{0, 0, 0};
    engine::Vector3 direction{0, 0, 0};
    bool bCameraMovingToForceTarget = false;
    std::vector<mgrGame::CommonParamObjectStruct> forceCameraMoveToTargetList;  // a stack: last is next
    engine::Ref<engine::GameObject> forceCameraFollowTarget;
    std::map<std::string, std::string> pauseResoneDict;
    std::map<int32_t, std::map<int32_t, std::vector<engine::Ref<engine::GameObject>>>> lineStepPosDict;
    std::vector<engine::Ref<baseBuildingScript>> loadedBuildingScriptList;
    std::map<int32_t, engine::Ref<baseBuildingScript>> loadedLineBuildingScriptDict;
    int64_t lastReleaseDragTime = -1;
    int64_t nextRoleIdleHandleTime = -1;
    int32_t showMainRoleSpecialIdleMinTime = 6;
    int32_t showMainRoleSpecialIdleMaxTime = 10;
    bool bPlayerOnTopGroup = false;
    bool bReleasedHandleOnce = true;
    bool bActiveDir = false;
    bool bUnJoyStickerIdleOnce = false;
    bool bAdaptSceneOnce = false;
    int64_t loadedAllSuccessTime = 0;
    std::map<int32_t, std::string> delayLoadBuildingPathDict;
    std::string currDelayLoadBuildingTimerUid;
    int32_t currDelayLoadBuildingIndex = 0;
    int64_t nextDelayLoadBuildingTime = 0;
    int64_t guidingDelayLoadBuildingGapSec = 15;
    static constexpr float PLAYER_UPPER_Y = 0.05f;

    // ---- lifecycle ----
    bool isListenerValid() override { return alive(); }
    // Creation: registers as the current stage, finds the ant and the camera pivot,
    // registers the stage events.
    void awake() override;
    // First activation: collects the path points and loads the map.
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;
    const engine::FieldList* templateFields() const override;

    // True while at least one pause reason is held.
    virtual bool isPaused() const { return !pauseResoneDict.empty(); }
    bool isPlayerCarrying() const;

    // ---- forced camera moves ----
    // Starts the newest queued request once the first touch has happened and no move runs.
    void tryDoCameraForceMove();
    // Moves the pivot straight to the main ant in `dur` seconds, then calls `callback`.
    void cameraForceMoveBackToMainRole(float dur, std::function<void()> callback);

    // ---- event handlers ----
    void onMsgPauseStage(const std::string& reason);
    void onMsgResumeStage(const std::string& reason);
    void onMsgForceCameraMoveToTarget(const mgrGame::CommonParamObjectStruct& request);
    void onMsgBuildingLoadSuccess(const std::any& e);
    void onMsgGenEnemyDeadFood(const std::any& e);

private:
    void collectPathPoints();
    void loadMap();
    void onMapLoaded(const std::shared_ptr<engine::PrefabAsset>& map);
    // Releases "--adapt_new_map" when this stage root holds it.
    void releaseMapWait();
    void startDelayLoadBuilding();
    void onDelayLoadBuildingTick();
    void moveMainRole();
    void faceTopLane(engine::Transform* root);
    void faceMainLane(engine::Transform* root);
    void handleReleased();
    int64_t nextSpecialIdleTime(int64_t now) const;
    engine::Transform* rootTransform() const;

    tween::SequencePtr forceMoveSeq_;
    tween::TweenPtr moveBackTween_;
    bool delayLoadPending_ = false;
    bool mapWaitHeld_ = false;
};
