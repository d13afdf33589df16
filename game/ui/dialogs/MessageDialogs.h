#pragma once
// Small dialogs that carry a message or a story step, each with its context record
// (MessageDialogContexts.h); nothing in the game opens them yet.
//  - PanelGoTipDialog ("前往获取提示弹窗"): offers to go and get something; yes and no run
//    their action, then close. A wrong context closes it at once.
//  - PanelItemNowEnoughDialog ("物品不足"): the missing item's icon and "不足！！！" (for an
//    item without a table row the text alone, and a log line naming the id); both buttons
//    close.
//  - PanelExperience ("历练弹窗"): the challenge offer; back and challenge run cbClose or
//    cbChallenge when given, then close.
//  - PanelMovieDialog ("剧情界面"): a story step; with bShowHidePanelGame the HUD is
//    hidden while it is open ("MSG_PANEL_GAME_RES_NODE_ALPHA_CHANGE" "0", then "1");
//    onComplete runs after it closes.
// Opened without their contexts, the last three show the package's texts and their
// buttons only close.
#include <cstdint>
#include <optional>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/MessageDialogContexts.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

class PanelGoTipDialog : public PanelBase {
public:
    PanelGoTipDialog() {
        bOpenAndCloseAnim = true;
        panelLayer = PANEL_LAYER::UI_TOP;
    }
    std::string getSourceName() override { return "ui://main/PanelGoTipDialog"; }
    std::string PANEL_NAME() const override { return "前往获取提示弹窗"; }
    void onLoaded() override;

    void on_click_button_yes();
    void on_click_button_no();

    std::optional<DialogGoTipContext> ctx;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::TextField> text_desc;
    engine::Ref<ui::Button> button_yes;
    engine::Ref<ui::Button> button_no;

    EXPORT_NODES(PanelGoTipDialog, EXPORT_NODE(cc, loaderIcon), EXPORT_NODE(cc, text_desc),
                 EXPORT_CLICK(cc, button_yes), EXPORT_CLICK(cc, button_no))
};

class PanelItemNowEnoughDialog : public PanelBase {
public:
    static constexpr const char* SHORTAGE_TEXT = "不足！！！";

    PanelItemNowEnoughDialog() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://main/PanelItemNowEnoughDialog"; }
    std::string PANEL_NAME() const override { return "物品不足"; }
    void onLoaded() override;

    void on_click_buttonClose();
    void on_click_buttonNativeBannerGo();
    void on_click_button_yes();

    std::optional<PanelItemNowEnoughDialogContext> ctx;
    engine::Ref<ui::TextField> labelRoleType;
    engine::Ref<ui::TextField> labelText1;
    engine::Ref<ui::Button> buttonClose;
    engine::Ref<ui::Button> buttonNativeBannerGo;
    engine::Ref<ui::Button> button_yes;
    engine::Ref<ui::Loader> loaderIcon;

    EXPORT_NODES(PanelItemNowEnoughDialog, EXPORT_NODE(cc, labelRoleType), EXPORT_NODE(cc, labelText1),
                 EXPORT_CLICK(cc, buttonClose), EXPORT_CLICK(CC, buttonNativeBannerGo), EXPORT_CLICK(cc, button_yes),
                 EXPORT_NODE(cc, loaderIcon))
};

class PanelExperience : public PanelBase {
public:
    PanelExperience() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://experience/PanelExperience"; }
    std::string PANEL_NAME() const override { return "历练弹窗"; }
    void onLoaded() override;
    // Shows nothing more: the stage, fight and rewards are not filled.
    void fillData() {}

    void on_click_buttonBack();
    void on_click_buttonChallenge();

    std::optional<PanelExperienceContext> ctx;
    engine::Ref<ui::TextField> labelStage;
    engine::Ref<ui::TextField> labelFight;
    engine::Ref<ui::Loader> loaderBossIcon;
    engine::Ref<ui::List> listPassReward;
    engine::Ref<ui::Button> buttonBack;
    engine::Ref<ui::Button> buttonChallenge;

    EXPORT_NODES(PanelExperience, EXPORT_NODE(cc, labelStage), EXPORT_NODE(cc, labelFight),
                 EXPORT_NODE(cc, loaderBossIcon), EXPORT_NODE(cc, listPassReward), EXPORT_CLICK(cc, buttonBack),
                 EXPORT_CLICK(cc, buttonChallenge))
};

class PanelMovieDialog : public PanelBase {
public:
    PanelMovieDialog() {
        bOpenAndCloseAnim = false;
        bShowMask = false;
    }
    std::string getSourceName() override { return "ui://movie/PanelMovieDialog"; }
    std::string PANEL_NAME() const override { return "剧情界面"; }
    void onLoaded() override;
    void dispose() override;

    void onMovieComplete() { close(true); }
    // The story's steps are not filled.
    void doNextStep() {}
    void on_click_buttonMaskEvent();
    void on_click_buttonSkip();

    std::optional<PanelMovieDialogContext> ctx;
    int32_t currStep = -1;
    bool bShowHidePanelGame = false;
    engine::Ref<ui::Component> componentLeft;
    engine::Ref<ui::Loader> loaderLeftHeadIcon;
    engine::Ref<ui::Loader> loaderLeftNameIcon;
    engine::Ref<ui::TextField> labelLeftName;
    engine::Ref<ui::TextField> labelLeftContent;
    engine::Ref<ui::Component> componentRight;
    engine::Ref<ui::Loader> loaderRightHeadIcon;
    engine::Ref<ui::Loader> loaderRightNameIcon;
    engine::Ref<ui::TextField> labelRightName;
    engine::Ref<ui::TextField> labelRightContent;
    engine::Ref<ui::Button> buttonMaskEvent;
    engine::Ref<ui::Button> buttonSkip;

    EXPORT_NODES(PanelMovieDialog, EXPORT_NODE(cc, componentLeft), EXPORT_NODE(cc, loaderLeftHeadIcon),
                 EXPORT_NODE(cc, loaderLeftNameIcon), EXPORT_NODE(cc, labelLeftName), EXPORT_NODE(cc, labelLeftContent),
                 EXPORT_NODE(cc, componentRight), EXPORT_NODE(cc, loaderRightHeadIcon),
                 EXPORT_NODE(cc, loaderRightNameIcon), EXPORT_NODE(cc, labelRightName),
                 EXPORT_NODE(cc, labelRightContent), EXPORT_CLICK(cc, buttonMaskEvent), EXPORT_CLICK(cc, buttonSkip))

private:
    bool hudHidden_ = false;
};
