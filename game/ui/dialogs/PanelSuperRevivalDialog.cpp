/*
 * Offers an evolution and tells the opener at the end whether it was earned. The opening count
 * saved by markOpened() decides the page in choosePage(), and onOfferLoaded() adjusts the buttons
 * to that page, so the three depend on running in this order. Video and free button both set bAded
 * and close; the opener hears of it in dispose().
 */
#include "game/ui/dialogs/PanelSuperRevivalDialog.h"
#include "framework/view/PanelRegistry.h"

#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "platform/engine/Log.h"

PanelSuperRevivalDialog::PanelSuperRevivalDialog() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI;
    panelStyle = PANEL_STYLE::DIALOG;
    pausesGame = true;
    appliesOnlyAdSwitch = false;  // pages 2 and 3 only
    advId = "ad_main_role_super_evolution";
}

void PanelSuperRevivalDialog::onPrepareData() {
    ctx.reset();
    if (const auto* c = std::any_cast<PanelSuperRevivalDialogContext>(&context)) ctx = *c;
    if (!ctx) engine::Log::warning("PanelSuperRevivalDialog: opened without a PanelSuperRevivalDialogContext");
}

void PanelSuperRevivalDialog::markOpened() {
    // Without the item store nothing is counted and openedBefore_ stays 0, which selects page 1.
    if (!mItem::Inst) return;
    openedBefore_ = mItem::Inst->getItemAmount(ITEM_ID::HOLER_OPEN_SUPER_REVIVAL_UI_COUNT);
    mItem::Inst->addItem(ITEM_ID::HOLER_OPEN_SUPER_REVIVAL_UI_COUNT, 1, -1, 0, false);
}

// The first opening outranks both context flags, and bTipAgain outranks bHub when both are set.
// With neither flag, or no context, the result is -1.
int32_t PanelSuperRevivalDialog::choosePage() {
    if (openedBefore_ == 0) chosenPage_ = 1;
    else if (ctx && ctx->bTipAgain) chosenPage_ = 2;
    else if (ctx && ctx->bHub) chosenPage_ = 3;
    else chosenPage_ = -1;
    return chosenPage_;
}

void PanelSuperRevivalDialog::onOfferLoaded() {
    if (chosenPage_ == 2 || chosenPage_ == 3) applyOnlyAdSwitch();
    if (chosenPage_ == 3) {
        if (auto* b = buttonCloseAd.get()) b->setTitle("不了，谢谢");
    }
    model.attach(graphHolder.get());
}

engine::GameObject* PanelSuperRevivalDialog::showRole(const std::shared_ptr<engine::PrefabAsset>& prefab) {
    return model.place(prefab, kModelScale);
}

void PanelSuperRevivalDialog::on_click_buttonRewardAd() {
    engine::Log::info("---> on_click_buttonRewardAd");
    watch();
}

void PanelSuperRevivalDialog::on_click_buttonRewardAdAgain() {
    engine::Log::info("---> on_click_buttonRewardAdAgain");
    watch();
}

void PanelSuperRevivalDialog::on_click_buttonFree() {
    engine::Log::info("---> on_click_buttonFree");
    // The free button counts as earned without a video, so the callback receives true.
    bAded = true;
    close(false);
}

void PanelSuperRevivalDialog::on_click_buttonCloseAdAgain() {
    engine::Log::info("---> on_click_buttonCloseAdAgain");
    close(false);
}

void PanelSuperRevivalDialog::onOfferSuccess(const AdvUserData&) {
    bAded = true;
    close(false);
}

void PanelSuperRevivalDialog::dispose() {
    // The pause is given back before the callback runs, and reported_ is set before the call, so
    // disposing again, even from inside the callback, cannot report twice.
    pauseHold.give();
    if (!reported_) {
        reported_ = true;
        if (ctx && ctx->callback) ctx->callback(bAded);
    }
    OfferDialog::dispose();
}

REGISTER_PANEL(PanelSuperRevivalDialog);
