/*
 * Asks a yes-or-no question whose yes is the success of a video. The context supplies advId before
 * loading, the base dialog matches success events against it, and answered_ lets only the first of
 * success or refusal run its callback.
 */
#include "game/ui/dialogs/PanelAdDialog.h"
#include "framework/view/PanelRegistry.h"

#include "platform/engine/Log.h"

PanelAdDialog::PanelAdDialog() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    appliesOnlyAdSwitch = false;
}

void PanelAdDialog::onPrepareData() {
    ctx.reset();
    // The pointer form of any_cast yields null for an empty or differently typed context instead
    // of throwing.
    if (const auto* c = std::any_cast<PanelAdDialogContext>(&context)) ctx = *c;
    advId = ctx ? ctx->advName : std::string();
}

bool PanelAdDialog::prepareOffer() {
    if (!ctx) {
        engine::Log::warning("PanelAdDialog: opened without a PanelAdDialogContext; closing");
        close(true);
        return false;
    }
    if (auto* t = text_desc.get()) t->setText(ctx->desc);
    return true;
}

void PanelAdDialog::onOfferSuccess(const AdvUserData&) {
    if (answered_) return;
    answered_ = true;
    // Copied before close(), so the call below does not depend on ctx.
    auto cb = ctx ? ctx->sureCallback : nullptr;
    close(false);
    if (cb) cb();
}

void PanelAdDialog::on_click_button_no() {
    engine::Log::info("---> on_click_button_no");
    if (answered_) return;
    answered_ = true;
    auto cb = ctx ? ctx->cancleCallback : nullptr;
    close(false);
    if (cb) cb();
}

REGISTER_PANEL(PanelAdDialog);
