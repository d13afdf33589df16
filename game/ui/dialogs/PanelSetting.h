#pragma once
// The settings dialog ("设置界面"), opened by the HUD's settings button through the
// Director's queue; it pauses the game while open. It offers the music and sound volume
// sliders (value / max is the volume), the vibration and screen-recording switches
// (controller "state" of each switch: 0 on, 1 off), the gift-code field and its exchange
// button, the player's id with a copy button, the channel's advanced-settings button, the
// customer-service text and a hidden debug entry for players on the tester white list.
// The root's pages follow the channel: "video" (recording share supported: 0),
// "shock" (vibration supported: 0), "advanceSetting" (b_advanced_setting 1: 0), "uidcopy" 1.
// It closes on "SDK_USE_CDK_SUC" (one toast per gained item first) and at once on
// "MSG_DESTROY_STAGE_BASE".
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/GamePause.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

namespace ui {
class Controller;
}

class PanelSetting : public PanelBase {
public:
    // Listened for while open; nothing in the game announces it yet.
    static constexpr const char* MSG_DESTROY_STAGE_BASE = "MSG_DESTROY_STAGE_BASE";
    static constexpr const char* PRIVACY_TITLE = "用户与隐私";

    PanelSetting() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://setting/PanelSetting"; }
    std::string PANEL_NAME() const override { return "设置界面"; }
    void onLoaded() override;
    void dispose() override;

    // The labels, sliders and switch pages from the current settings.
    void fillData();

    void on_click_buttonClose();
    void on_click_buttonExchange();
    void on_click_buttonNativeBannerGo();
    void on_click_buttonSwitchShock();
    void on_click_buttonSwithchVideo();
    void on_click_buttonCopy();
    void on_click_buttonAdvanceSetting();
    // Bound to no node.
    void on_click_LB_buttonNativeBannerGo();
    // The hidden debug entry: for a player on the tester white list it opens the debug
    // menu and closes the settings; otherwise, or without the developer tools, nothing.
    void onClickDebugNode();

    GamePause::Hold pauseHold;
    ui::Controller* vibrateCtrl = nullptr;
    ui::Controller* videoRecordUsrCtrl = nullptr;
    ui::Controller* videoRecordTezCtrl = nullptr;
    ui::Controller* shockRecordTezCtrl = nullptr;

    engine::Ref<ui::Button> buttonClose;
    engine::Ref<ui::Button> buttonExchange;
    engine::Ref<ui::Button> buttonNativeBannerGo;
    engine::Ref<ui::Slider> sliderMusic;
    engine::Ref<ui::Slider> sliderSound;
    engine::Ref<ScaleButton> buttonSwitchShock;
    engine::Ref<ScaleButton> buttonSwithchVideo;
    engine::Ref<ui::Button> buttonCopy;
    engine::Ref<ui::Button> buttonAdvanceSetting;
    engine::Ref<ui::Loader> debugNode;
    engine::Ref<ui::TextField> labelMail;
    engine::Ref<ui::TextInput> editExchange;
    engine::Ref<ui::TextField> labelUUID;
    engine::Ref<ui::TextField> labelChannelUserId;

    EXPORT_NODES(PanelSetting, EXPORT_CLICK(CC, buttonClose), EXPORT_CLICK(CC, buttonExchange),
                 EXPORT_CLICK(CC, buttonNativeBannerGo), EXPORT_NODE(cc, sliderMusic), EXPORT_NODE(cc, sliderSound),
                 EXPORT_CLICK(CC, buttonSwitchShock), EXPORT_CLICK(CC, buttonSwithchVideo),
                 EXPORT_CLICK(cc, buttonCopy), EXPORT_CLICK(CC, buttonAdvanceSetting), EXPORT_NODE(CC, debugNode),
                 EXPORT_NODE(CC, labelMail), EXPORT_NODE(CC, editExchange), EXPORT_NODE(CC, labelUUID),
                 EXPORT_NODE(CC, labelChannelUserId))

private:
    // Controller `name` of the node bound to the ScaleButton, or null.
    static ui::Controller* switchState(const ScaleButton* b);
    static void setPage(ui::Controller* c, bool first);
};
