#pragma once
// The main ant's speed-up offer ("额外加速"), pausing the game. Page 0 (no speed-up taken
// yet) offers it free, page 1 for a video ("ad_main_role_time_speed_up"); either grant adds
// one speed-up, takes 1 of the cool-down item "511" and closes.
#include "game/ui/dialogs/OfferDialog.h"
#include "platform/ui/TextField.h"

class PanelMainRoleSpeedUpDialog : public OfferDialog {
public:
    PanelMainRoleSpeedUpDialog();
    std::string getSourceName() override { return "ui://speedall/PanelMainRoleSpeedUpDialog"; }
    std::string PANEL_NAME() const override { return "额外加速"; }

    void on_click_buttonAd();
    // Page 0 only.
    void on_click_buttonFree();

    engine::Ref<ui::Button> buttonAd;
    engine::Ref<ui::Button> buttonFree;
    engine::Ref<ui::TextField> labelEffectValue;

    EXPORT_NODES(PanelMainRoleSpeedUpDialog, EXPORT_NODE(cc, labelEffectValue), EXPORT_CLICK(cc, buttonAd),
                 EXPORT_CLICK(cc, buttonFree), EXPORT_CLICK(cc, buttonClose), EXPORT_CLICK(cc, buttonCloseAd))

protected:
    int32_t choosePage() override;
    bool offerShownAtLoad() override { return page() == 1; }
    void onOfferSuccess(const AdvUserData& data) override;

private:
    void grant();
};
