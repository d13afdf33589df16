/*
 * Reads the context into ctx at load and answers yes and no with the callbacks found there.
 */
#include "game/ui/dialogs/PanelDialog.h"
#include "framework/view/PanelRegistry.h"

#include "game/ui/dialogs/DisposeCallbackContext.h"
#include "platform/engine/Log.h"

void PanelDialog::onLoaded() {
    if (!readDialogContext(context, ctx, "PanelDialog")) {
        close(false);
        return;
    }
    // Both the text and its node may be absent; the label is then left as it is.
    if (ctx->desc && text_desc) text_desc->setText(*ctx->desc);
}

void PanelDialog::on_click_buttonClose() { engine::Log::info("---> on_click_buttonClose"); }

void PanelDialog::on_click_buttonNativeBannerGo() { engine::Log::info("---> on_click_buttonNativeBannerGo"); }

void PanelDialog::on_click_button_yes() {
    if (isClosing()) return;  // a second tap while it closes
    // The callback is taken out of ctx before close(), so running it afterwards does not depend on
    // the dialog's state. Without one, the tap just closes.
    auto fn = ctx ? ctx->onYes : nullptr;
    close(false);
    if (fn) fn();
}

void PanelDialog::on_click_button_no() {
    if (isClosing()) return;  // a second tap while it closes
    auto fn = ctx ? ctx->onNo : nullptr;
    close(false);
    if (fn) fn();
}

REGISTER_PANEL(PanelDialog);
