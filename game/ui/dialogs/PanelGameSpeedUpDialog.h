#pragma once
// The game speed-up offer ("游戏加速界面"), pausing the game. The first speed-up ever is free
// (page 0 of "c1"), later ones need the video "ad_game_speed_up" (page 1); either grant
// applies one speed-up and the dialog stays open, refreshed. Five bars show what is left of
// the speed-up window, redrawn every real second; the counter shows the day's speed-ups.
#include <array>

#include "game/ui/dialogs/OfferDialog.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"

class PanelGameSpeedUpDialog : public OfferDialog {
public:
    static constexpr int32_t DAILY_MAX = 5;
    static constexpr int32_t BAR_COUNT = 5;

    PanelGameSpeedUpDialog();
    std::string getSourceName() override { return "ui://speedall/PanelGameSpeedUpDialog"; }
    std::string PANEL_NAME() const override { return "游戏加速界面"; }

    void refresh();
    void refreshProgress();
    void on_click_buttonFree();
    void on_click_buttonSpeedUpAd();

    std::array<ui::ProgressBar*, BAR_COUNT> listTag{};
    engine::Ref<ui::TextField> labelLastTime;
    engine::Ref<ui::TextField> labelSpeededCount;
    engine::Ref<ui::Button> buttonSpeedUpAd;
    engine::Ref<ui::Button> buttonFree;
    engine::Ref<ui::ProgressBar> progressBar1, progressBar2, progressBar3, progressBar4, progressBar5;

    EXPORT_NODES(PanelGameSpeedUpDialog, EXPORT_NODE(cc, labelLastTime), EXPORT_NODE(cc, labelSpeededCount),
                 EXPORT_CLICK(cc, buttonClose), EXPORT_CLICK(cc, buttonCloseAd), EXPORT_CLICK(cc, buttonSpeedUpAd),
                 EXPORT_CLICK(cc, buttonFree), EXPORT_NODE(cc, progressBar1), EXPORT_NODE(cc, progressBar2),
                 EXPORT_NODE(cc, progressBar3), EXPORT_NODE(cc, progressBar4), EXPORT_NODE(cc, progressBar5))

protected:
    void markOpened() override;
    bool offerShownAtLoad() override { return false; }
    void onOfferLoaded() override;
    void onOfferSuccess(const AdvUserData& data) override;
};
