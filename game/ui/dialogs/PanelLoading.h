#pragma once
// The first panel of the app ("ui://load/PanelLoading"), opened by the Director's scene
// start with the scene's open number as context. It shows the start-up progress, the age
// button, the licence line and the edition logo that the channel information names. When
// the Director reports the end of its scene's load it hands over to the game: at once, or
// on channels that start by touch after a tap anywhere on the panel (optionally after a
// show of three running ants). The hand-over repairs one inconsistent tutorial state,
// marks the start animation shown, sends "WAIT_LOADING_CLOSE" once and closes.
// A start-up that stops ("RES_LOAD_ERROR") shows its message on the panel.
#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/engine/Math.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"

class PanelLoading : public PanelBase {
public:
    static constexpr float kShowFightDelay = 2.0f;
    static constexpr float kRoadTick = 0.016f;
    static constexpr float kRoadStep = 4.8f;
    static constexpr float kRoadWrapX = -600.0f;
    static constexpr float kRoadWidth = 960.0f;

    PanelLoading();
    std::string getSourceName() override { return "ui://load/PanelLoading"; }
    std::string PANEL_NAME() const override { return "加载界面"; }
    void onLoaded() override;
    void dispose() override;

    void onMsgProgress(const std::any& payload);
    void onMsgLoadEnd(const std::any& payload);
    void onMsgLoadError(const std::any& payload);
    // The hand-over; runs once.
    void startAni();
    void on_click_buttonAgeTip();
    void on_click_buttonContinueEvent();
    void on_click_buttonSkipWord();

    bool bStartedAni = false;
    engine::Ref<engine::GameObject> skinRoleRootObject;
    ui::ObjectWrapper* currSkinRoleGoWrapper = nullptr;
    std::vector<engine::Vector3> showRoleScaleList;
    std::vector<engine::Vector3> showRolePosList;
    std::vector<float> showRoleAniSpeedList;
    std::vector<std::string> showRoleAniList;
    std::vector<std::string> showRolePrefabPathList;
    std::map<int32_t, engine::Ref<engine::GameObject>> roleObjectDict;
    bool bMovedRoad = false;
    tween::SequencePtr continueSeq;

    engine::Ref<ui::Image> imageBg;
    engine::Ref<ui::Loader> loaderLogo1;
    engine::Ref<ui::Loader> loaderLogo2;
    engine::Ref<ui::Loader> loaderLogo3;
    engine::Ref<ui::TextField> labelClickTip;
    engine::Ref<ui::TextField> labelProgress;
    engine::Ref<ui::TextField> labelLicenseInfo;
    engine::Ref<ui::ProgressBar> progressBardLoading;
    engine::Ref<ui::Button> buttonAgeTip;
    engine::Ref<ui::Component> componentRoad1;
    engine::Ref<ui::Component> componentRoad2;
    engine::Ref<ui::Button> buttonContinueEvent;
    engine::Ref<ui::Graph> graphRoleHolder;

    EXPORT_NODES(PanelLoading, EXPORT_NODE(cc, imageBg), EXPORT_NODE(cc, loaderLogo1), EXPORT_NODE(cc, loaderLogo2),
                 EXPORT_NODE(cc, loaderLogo3), EXPORT_NODE(CC, labelClickTip), EXPORT_NODE(CC, labelProgress),
                 EXPORT_NODE(CC, labelLicenseInfo), EXPORT_NODE(CC, progressBardLoading),
                 EXPORT_CLICK(CC, buttonAgeTip), EXPORT_NODE(cc, componentRoad1), EXPORT_NODE(cc, componentRoad2),
                 EXPORT_CLICK(cc, buttonContinueEvent), EXPORT_NODE(cc, graphRoleHolder))

private:
    void waitForTouch();
    void showFight();
    void onRoleLoaded(int32_t index, const std::shared_ptr<engine::PrefabAsset>& prefab);
    void startMoveRoad();
    void repairGuide();
};
