#pragma once
// The in-game HUD ("ui://main/PanelGame"): the one full-screen panel over the 3D stage.
// The splash scene opens it once with Director::openPanelByWait<PanelGame>() after
// "WAIT_LOADING_CLOSE". Opening picks the stage and holds the wait "preload_stage" until
// onLoaded; onLoaded binds the HUD, registers its events, starts the one-second refresh
// and loads the stage template (tryLoadStage), whose stage root then loads the map.
// The HUD stays transparent (root alpha 0) until the start-up chain shows it.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "framework/config/db_d.h"
#include "framework/view/PanelBase.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Sequence.h"

namespace engine {
class GameObject;
}
namespace ui {
class Button;
class Component;
class Group;
class Image;
class Node;
class TextField;
}  // namespace ui
class CustomJoyStick;
class CustomTitleBar;
class CustomMachineBuildingProgress;
class CustomOnceQuest;
class CustomStrongEnemyTip;

// Optional open context; nothing creates one today, so the stage comes from mgrGame.
struct PanelGameContext {
    int32_t stageId = 0;  // 0: no stage given
};

class PanelGame : public PanelBase {
public:
    static constexpr const char* WAIT_PRELOAD_STAGE = "preload_stage";
    static constexpr int64_t ONE_SEC_TIMER_MS = 1000;

    PanelGame();

    // ---- PanelBase / ViewBase ----
    void dispose() override;
    std::string getSourceName() override { return "ui://main/PanelGame"; }
    void onPrepareData() override;
    void onAddPreLoadRes(const TaskManager::Ptr& task) override;
    void getExportNodeNames() override;  // the node list lives in PanelGame.cpp
    std::string PANEL_NAME() const override { return "游戏界面"; }
    void onWeight() override;
    void onLoaded() override;

    // Loads and instantiates the stage template of stageData; callback (may be empty)
    // runs after the instance is made.
    void tryLoadStage(std::function<void()> callback);

    // ---- hub and side buttons ----
    void updateButtonState();
    void adaptHubFunc();
    bool canShowHubFunc(int32_t funcId);
    void updateVideoShareStatus();
    // The node a hub function value (1 to 14) drives; null for other values or a node
    // the package lacks.
    ui::Node* hubFuncNode(int32_t funcId);
    // ---- one-second refresh, automatic interstitial, camera zoom ----
    void refreshOneSecTimer(float dt);
    void refreshBadgeUi();
    void tryShowAutoPopInt();
    void initCameraScale();
    // Tweens the zoom node to cameraOriginPos - forward x CMAREA_MOVE_DISTANCE x ratio.
    void onCameraScaleChanged(float ratio);
    // -1: the next ratio of the cycle 0.5 -> 1.0 -> 0.3 -> 0.5; any other value: that ratio.
    void doClickButtonCameraScale(float forceRatio);
    // The first child of the camera rig's first child; null (logged once) without one.
    engine::GameObject* cameraZoomNode();
    // ---- events and the start-up chain ----
    void startGuide();
    void firstHandleOnLoaded();
    void firstFightGuardFaild() { startGuide(); }
    void firstTalkedWithCherry() { startGuide(); }
    void tryReceiveOfflineReward(std::function<void()> callback);
    void tryReceiveSign(std::function<void()> callback);
    void startCameraGuide(std::function<void()> callback) {
        if (callback) callback();
    }
    void onMsgGuideOpenPanelSign();

    // The first joystick touch: firstTouchHandOver().
    void onMsgJoyStickerBegin(const std::any& e);
    // Once per HUD, on the first touch of the stick or of the start overlay, whichever
    // comes first (nothing before the stage object exists): start overlay away, intro
    // camera move, then the touch flag, the queued forced camera moves, the camera look
    // rotation and the zoom origin (initCameraScale).
    void firstTouchHandOver();
    void onMsgBuildingCameraWordGuide(const std::any& e);
    void onMsgShortcutState();
    void onMsgMainRoleReceiveMoney(const std::any& e);
    void onMsgReduceItemCount(const std::any& e);
    void onMsgStageGuideStart();
    void onMsgStageGuideComplete();
    void onMsgLaunchRewardResult();
    void onMsgCurrentStageLevelChanged();
    // The panel's root node (the package item; the panel itself before it has loaded):
    // its alpha hides or shows the whole HUD.
    ui::Node* rootNode();

    // ---- click handlers ----
    void on_click_buttonCameraScale();
    void on_click_buttonAntSupport();
    void on_click_buttonMainRoleSpeedUp();
    void on_click_buttonSign();
    void on_click_buttonMakeSpeedUp();
    void on_click_buttonNaiKeSkin();
    void on_click_buttonSuperAnt();
    void on_click_buttonResearch();
    void on_click_buttonBackHome();
    void on_click_buttonSetting();
    void on_click_buttonRanking();
    void on_click_buttonLaunchReward();
    void on_click_buttonRewardJump();
    void on_click_buttonPrivacy();
    void on_click_buttonPrivacy2();
    void on_click_buttonLeisure();
    void on_click_buttonVideoShare();
    void on_click_buttonAddDesktop();
    void on_click_buttonShare();
    void on_click_buttonFavorite();
    void on_click_buttonInviteReward();
    void on_click_buttonStartGame();
    void on_click_buttonTestAdCarry();
    void on_click_buttonTestAdSpeed();

    // ---- state ----
    int32_t stageId = 0;
    const db_d::stage_db* stageData = nullptr;  // null when stageId has no row
    std::optional<PanelGameContext> ctx;
    tween::SequencePtr buildingCameraWordSeq;
    engine::Vector2 originPosComReduceMoneyTip{0, 0};
    int64_t startGameTime = 0;
    int64_t lastShowAutoPopIntTime = 0;
    std::string oneSecTimerUid;
    bool hubNodesLogged = false;
    std::set<std::string> hubRowsLogged;  // what canShowHubFunc rejected and logged
    bool zoomNodeLogged = false;
    bool handedOver = false;        // the first-touch hand-over has run
    bool cameraOriginKnown = false;  // initCameraScale has set the zoom origin

private:
    // The HUD's event handlers, in their fixed order.
    void registerEvents();

public:

    // ---- bound nodes ("cc_" + name) ----
    engine::Ref<CustomJoyStick> joystick;
    engine::Ref<ui::Component> comJumpSingle;
    engine::Ref<CustomTitleBar> componentTitleBar;
    engine::Ref<ui::Button> buttonCameraScale;
    engine::Ref<ui::Button> buttonAntSupport;
    engine::Ref<ui::Button> buttonMainRoleSpeedUp;
    engine::Ref<ui::Button> buttonSign;
    engine::Ref<ui::Button> buttonMakeSpeedUp;
    engine::Ref<ui::Button> buttonNaiKeSkin;
    engine::Ref<ui::Button> buttonSuperAnt;
    engine::Ref<ui::Button> buttonResearch;
    engine::Ref<ui::Button> buttonBackHome;
    engine::Ref<ui::Button> buttonSetting;
    engine::Ref<ui::Button> buttonRanking;
    engine::Ref<ui::Button> buttonLaunchReward;
    engine::Ref<ui::Button> buttonRewardJump;
    engine::Ref<ui::Button> buttonPrivacy;
    engine::Ref<ui::Button> buttonPrivacy2;
    engine::Ref<ui::Button> buttonLeisure;
    engine::Ref<ui::Button> buttonVideoShare;
    engine::Ref<ui::Button> buttonAddDesktop;
    engine::Ref<ui::Button> buttonShare;
    engine::Ref<ui::Button> buttonFavorite;
    engine::Ref<ui::Button> buttonInviteReward;
    engine::Ref<ui::Button> buttonStartGame;
    engine::Ref<ui::Component> comMoneyTip;
    engine::Ref<ui::Component> comReduceMoneyTip;
    engine::Ref<CustomMachineBuildingProgress> customMachineBuildingProgress;
    engine::Ref<CustomOnceQuest> customManQuest;
    engine::Ref<ui::Button> buttonTestAdCarry;
    engine::Ref<ui::Button> buttonTestAdSpeed;
    engine::Ref<CustomStrongEnemyTip> customStrongEnemyTip;
    engine::Ref<ui::Component> componentBuildWordGuide;
    engine::Ref<ui::Group> groupBtnRight;
    engine::Ref<ui::Group> groupHubRight;
    engine::Ref<ui::Group> groupSetting;
    engine::Ref<ui::Group> groupBtnLeft;
    engine::Ref<ui::Group> groupHubLeft;
    engine::Ref<ui::Group> groupHubCenter;
    engine::Ref<ui::Group> groupEnemy;
    engine::Ref<ui::Group> groupNextStageLeftTime;
    engine::Ref<ui::Group> groupLevelInfo;
    engine::Ref<ui::Image> imageDecoTop;
    engine::Ref<ui::Image> imageDecoBottom;
    engine::Ref<ui::TextField> labelLeftEnemy;
    engine::Ref<ui::TextField> labelLeftToNextStageTime;
    engine::Ref<ui::TextField> labelLevelCount;
};
