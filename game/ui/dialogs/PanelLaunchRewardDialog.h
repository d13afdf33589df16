#pragma once
// The launch-entry reward dialog ("侧边栏界面"): sends the player to the platform's launch
// entry and, once the platform has reported today's visit, grants 10 diamonds once a day
// through the item-got popup. "c1": 0 go to the launch entry, 1 reward ready, 2 taken
// today; the reward button grants only on page 1. The game name of the base channel
// information, when there is one, names the entry in both labels.
#include <cstdint>
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

class PanelLaunchRewardDialog : public PanelBase {
public:
    PanelLaunchRewardDialog() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://toutiaoreward/PanelLaunchRewardDialog"; }
    std::string PANEL_NAME() const override { return "侧边栏界面"; }
    void onLoaded() override;

    void refreshUi();
    // The page of "c1" (-1 without the controller).
    int page() const;

    void on_click_buttonBack();
    void on_click_buttonGo();
    void on_click_buttonReward();

    int32_t rewardItemAmount = 10;
    std::string rewardItemId = "1";

    engine::Ref<ui::Button> buttonBack;
    engine::Ref<ui::Button> buttonGo;
    engine::Ref<ui::Button> buttonReward;
    engine::Ref<ui::TextField> labelGameName;
    engine::Ref<ui::TextField> labelClickTip;

    EXPORT_NODES(PanelLaunchRewardDialog, EXPORT_CLICK(cc, buttonBack), EXPORT_CLICK(cc, buttonGo),
                 EXPORT_CLICK(cc, buttonReward), EXPORT_NODE(cc, labelGameName), EXPORT_NODE(cc, labelClickTip))
};
