#pragma once
// The incubating egg slot ("孵化中界面"), opened by an egg hole while its slot incubates and
// closed by the hole when the main ant leaves. It shows the time left and the part of the
// slot's incubation that has passed, redrawn every real second, and closes itself once the
// slot is done. The video "ad_incubate_speed_up" takes 30 minutes off the slot; the dialog
// stays open. Without a context it logs and closes.
#include <optional>

#include "game/ui/dialogs/OfferDialog.h"
#include "game/ui/dialogs/PanelIncubatingDialogContext.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"

class PanelIncubatingDialog : public OfferDialog {
public:
    PanelIncubatingDialog();
    std::string getSourceName() override { return "ui://main/PanelIncubatingDialog"; }
    std::string PANEL_NAME() const override { return "孵化中界面"; }
    void onPrepareData() override;

    // Time left and progress of the slot; closes the dialog when the slot is done.
    void refresh();
    // Passed part of the slot's incubation, 0..100: 0 without the slot's row or time, 100
    // for a time of 0 or less.
    static double passedPercent(const std::string& buildingId, int32_t eggIndex, int32_t leftSec);

    void on_click_buttonSpeedAd();

    std::optional<PanelIncubatingDialogContext> ctx;
    engine::Ref<ui::TextField> labelLeftTime;
    engine::Ref<ui::TextField> labelRoleType;
    engine::Ref<ui::ProgressBar> progressPassTime;
    engine::Ref<ui::Button> buttonSpeedAd;

    EXPORT_NODES(PanelIncubatingDialog, EXPORT_NODE(cc, labelLeftTime), EXPORT_NODE(cc, labelRoleType),
                 EXPORT_NODE(cc, progressPassTime), EXPORT_CLICK(cc, buttonSpeedAd), EXPORT_CLICK(cc, buttonClose))

protected:
    bool prepareOffer() override;
    void onOfferLoaded() override;
    void onOfferSuccess(const AdvUserData& data) override;
};
