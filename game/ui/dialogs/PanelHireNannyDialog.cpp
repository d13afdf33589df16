/*
 * Trades a watched video for the snail: the button calls watch() for the advId set in the
 * constructor, and the success hook records the ownership, then closes.
 */
#include "game/ui/dialogs/PanelHireNannyDialog.h"
#include "framework/view/PanelRegistry.h"

#include "game/state/mgrQueneDeliveryBuilding.h"
#include "platform/engine/Log.h"

PanelHireNannyDialog::PanelHireNannyDialog() {
    bOpenAndCloseAnim = true;
    bResNodeBatch = false;
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    pausesGame = true;
    advId = "ad_queen_hire_nanny";
}

void PanelHireNannyDialog::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    watch();
}

void PanelHireNannyDialog::onOfferSuccess(const AdvUserData&) {
    // Recorded before closing, so the grant does not depend on the close.
    mgrQueneDeliveryBuilding::markSnailOwned();
    close(false);
}

REGISTER_PANEL(PanelHireNannyDialog);
