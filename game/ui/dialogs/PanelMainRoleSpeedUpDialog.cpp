/*
 * Offers a speed-up free or for a video, depending on how many have been taken, and pays both out
 * through grant. The button handlers check the page again, so a button that does not belong to the
 * current page does nothing.
 */
#include "game/ui/dialogs/PanelMainRoleSpeedUpDialog.h"
#include "framework/view/PanelRegistry.h"

#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrMainRole.h"
#include "platform/engine/Log.h"

PanelMainRoleSpeedUpDialog::PanelMainRoleSpeedUpDialog() {
    bOpenAndCloseAnim = true;
    bResNodeBatch = false;
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    pausesGame = true;
    advId = "ad_main_role_time_speed_up";
}

// A count of 0 gives the free page 0; from 1 upwards the video page 1 is chosen.
int32_t PanelMainRoleSpeedUpDialog::choosePage() { return mgrMainRole::getMainRoleAdSpeedCount() > 0 ? 1 : 0; }

void PanelMainRoleSpeedUpDialog::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    if (page() == 1) watch();
}

void PanelMainRoleSpeedUpDialog::on_click_buttonFree() {
    engine::Log::info("---> on_click_buttonFree");
    if (page() == 0) grant();
}

void PanelMainRoleSpeedUpDialog::onOfferSuccess(const AdvUserData&) { grant(); }

void PanelMainRoleSpeedUpDialog::grant() {
    if (isClosing()) return;  // granted already: a tap or a result during the close animation
    mgrMainRole::addMainRoleAdSpeedCount();
    // The speed-up is added even when there is no item store; only the item deduction is skipped.
    if (mItem::Inst) mItem::Inst->subItem(ITEM_ID::MAIN_ROLE_AD_SPEED_UP_CD, 1, -1);
    close(false);
}

REGISTER_PANEL(PanelMainRoleSpeedUpDialog);
