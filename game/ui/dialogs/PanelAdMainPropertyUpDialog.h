#pragma once
// The main-ant property offer ("主角能力飙升"), opened through the Director's queue with a
// PanelAdMainPropertyUpDialogContext: one more level of the carry count (property 1, page
// "c1" = 1, "ad_main_role_property_carry_super_up") or of the move speed (property 2, page
// 0, "ad_main_role_property_speed_super_up"), its next level's value on the label. The
// video raises the property without cost, plays "10230", queues
// "MSG_ROLE_AD_SUPER_UP_PROPERTY" and closes. Any other property offers nothing.
#include <optional>

#include "game/ui/dialogs/OfferDialog.h"
#include "game/ui/dialogs/PanelAdMainPropertyUpDialogContext.h"
#include "platform/ui/TextField.h"

class PanelAdMainPropertyUpDialog : public OfferDialog {
public:
    PanelAdMainPropertyUpDialog();
    std::string getSourceName() override { return "ui://speedall/PanelAdMainPropertyUpDialog"; }
    std::string PANEL_NAME() const override { return "主角能力飙升"; }
    void onPrepareData() override;

    // Raises the property without cost (once), with its sound and event, and closes.
    void tryUpgrade();

    void on_click_buttonRewardAd();
    void on_click_buttonBack();

    std::optional<PanelAdMainPropertyUpDialogContext> ctx;
    engine::Ref<ui::Button> buttonBack;
    engine::Ref<ui::Button> buttonRewardAd;
    engine::Ref<ui::TextField> labelSpeedEffectValue;
    engine::Ref<ui::TextField> labelCarryEffectValue;

    EXPORT_NODES(PanelAdMainPropertyUpDialog, EXPORT_CLICK(cc, buttonBack), EXPORT_CLICK(cc, buttonCloseAd),
                 EXPORT_CLICK(cc, buttonRewardAd), EXPORT_NODE(cc, labelSpeedEffectValue),
                 EXPORT_NODE(cc, labelCarryEffectValue))

protected:
    bool prepareOffer() override;
    int32_t choosePage() override;
    bool offerShownAtLoad() override { return !advId.empty(); }
    bool listensForOffer() override { return !advId.empty(); }
    void onOfferLoaded() override;
    void onOfferSuccess(const AdvUserData& data) override;
    ui::Node* plainCloseButton() override { return buttonBack.get(); }

private:
    int32_t propertyId() const { return ctx ? ctx->propertyId : 0; }
    bool upgraded_ = false;
};
