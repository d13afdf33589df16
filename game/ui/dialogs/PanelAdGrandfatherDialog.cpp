/*
 * Fills the offer's icon and amount label from itemId and amount, and starts the video from the
 * watch button. refreshUi() reads both fields at the time of the call, so a later change to them
 * shows only after another call.
 */
#include "game/ui/dialogs/PanelAdGrandfatherDialog.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/db.h"
#include "platform/engine/Log.h"

PanelAdGrandfatherDialog::PanelAdGrandfatherDialog() {
    bOpenAndCloseAnim = false;
    panelLayer = PANEL_LAYER::UI;
    panelStyle = PANEL_STYLE::DIALOG;
    advId = "ad_grandfather";
}

void PanelAdGrandfatherDialog::refreshUi() {
    const auto* row = db::get_item_db(itemId);
    if (!row) engine::Log::warning("PanelAdGrandfatherDialog: no item_db row for item " + itemId);
    // A missing row and a row without an icon both end as an empty URL, so the icon of an earlier
    // call is not kept.
    if (auto* l = loaderIcon.get()) l->setUrl(row ? row->icon.value_or("") : "");
    if (auto* l = labelGotMoney.get()) l->setText(std::to_string(amount));
}

void PanelAdGrandfatherDialog::on_click_buttonClose() { engine::Log::info("---> on_click_buttonClose"); }

void PanelAdGrandfatherDialog::on_click_buttonCloseAd() { engine::Log::info("---> on_click_buttonCloseAd"); }

void PanelAdGrandfatherDialog::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    if (itemId != "1") watch();
}

REGISTER_PANEL(PanelAdGrandfatherDialog);
