#pragma once
// The queen's nanny offer ("蚁后保姆"), pausing the game: the video "ad_queen_hire_nanny"
// makes the snail the colony's own and closes the dialog.
#include "game/ui/dialogs/OfferDialog.h"

class PanelHireNannyDialog : public OfferDialog {
public:
    PanelHireNannyDialog();
    std::string getSourceName() override { return "ui://speedall/PanelHireNannyDialog"; }
    std::string PANEL_NAME() const override { return "蚁后保姆"; }

    void on_click_buttonAd();

    engine::Ref<ui::Button> buttonAd;

    EXPORT_NODES(PanelHireNannyDialog, EXPORT_CLICK(cc, buttonAd), EXPORT_CLICK(cc, buttonClose),
                 EXPORT_CLICK(cc, buttonCloseAd))

protected:
    void onOfferSuccess(const AdvUserData& data) override;
};
