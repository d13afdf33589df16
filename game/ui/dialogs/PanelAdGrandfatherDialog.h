#pragma once
// The grandfather's video offer ("爷爷视频广告界面"): an amount of coins ("2") or diamonds
// ("1") with the item's icon; its watch button plays "ad_grandfather" for coins only.
// Nothing in the game opens it: an opener sets itemId and amount and calls refreshUi().
// It grants nothing, and its close buttons only log their tap.
#include <cstdint>

#include "game/ui/dialogs/OfferDialog.h"
#include "platform/ui/Group.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class PanelAdGrandfatherDialog : public OfferDialog {
public:
    PanelAdGrandfatherDialog();
    std::string getSourceName() override { return "ui://speedall/PanelAdGrandfatherDialog"; }
    std::string PANEL_NAME() const override { return "爷爷视频广告界面"; }

    void refreshUi();

    void on_click_buttonClose();
    void on_click_buttonCloseAd();
    void on_click_buttonAd();

    std::string itemId;
    int64_t amount = 0;
    float coinAddRate = 1;
    engine::Ref<ScaleButton> buttonAd;
    engine::Ref<ui::TextField> labelTip;
    engine::Ref<ui::TextField> labelAddIncome;
    engine::Ref<ui::TextField> labelGotMoney;
    engine::Ref<ui::TextField> labelAddMoney;
    engine::Ref<ui::Group> groupTip;
    engine::Ref<ui::Loader> loaderIcon;

    EXPORT_NODES(PanelAdGrandfatherDialog, EXPORT_CLICK(cc, buttonClose), EXPORT_CLICK(cc, buttonCloseAd),
                 EXPORT_CLICK(cc, buttonAd), EXPORT_NODE(cc, labelTip), EXPORT_NODE(cc, labelAddIncome),
                 EXPORT_NODE(cc, labelGotMoney), EXPORT_NODE(cc, labelAddMoney), EXPORT_NODE(cc, groupTip),
                 EXPORT_NODE(cc, loaderIcon))

protected:
    bool offerShownAtLoad() override { return false; }
    bool listensForOffer() override { return false; }
    void onOfferSuccess(const AdvUserData&) override {}
};
