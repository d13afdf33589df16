/*
 * Runs four small panels from load to close. On load each one unpacks its own record type from the
 * untyped context through takeContext and keeps the result in ctx. The click handlers later take
 * their callbacks from ctx, so a panel whose ctx stayed empty runs none. The go-tip and challenge
 * panels call back first and then close, while the story panel holds its callback until disposal.
 */
#include "game/ui/dialogs/MessageDialogs.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/ui/dialogs/DisposeCallbackContext.h"
#include "platform/engine/Log.h"

namespace {

// Turns a failed read into an empty optional, so callers have one thing to test before they touch
// the record.
template <class Ctx>
std::optional<Ctx> takeContext(const std::any& context, const char* panel) {
    std::optional<Ctx> ctx;
    if (!readDialogContext(context, ctx, panel)) return std::nullopt;
    return ctx;
}

// Invoking an empty std::function throws std::bad_function_call, so an action that was left unset
// is skipped here.
void call(const std::function<void()>& fn) {
    if (fn) fn();
}

}  // namespace

// ---- go-tip dialog ----

void PanelGoTipDialog::onLoaded() {
    ctx = takeContext<DialogGoTipContext>(context, "PanelGoTipDialog");
    if (!ctx) {
        close(false);
        return;
    }
    // An absent desc keeps the text already in the field, while a present but empty one blanks it.
    // An empty iconUrl leaves the loader untouched.
    if (ctx->desc && text_desc) text_desc->setText(*ctx->desc);
    if (!ctx->iconUrl.empty() && loaderIcon) loaderIcon->setUrl(ctx->iconUrl);
}

void PanelGoTipDialog::on_click_button_yes() {
    engine::Log::info("---> on_click_button_yes");
    if (ctx) call(ctx->onYes);
    close(false);
}

void PanelGoTipDialog::on_click_button_no() {
    engine::Log::info("---> on_click_button_no");
    if (ctx) call(ctx->onNo);
    close(false);
}

// ---- item shortage ----

void PanelItemNowEnoughDialog::onLoaded() {
    ctx = takeContext<PanelItemNowEnoughDialogContext>(context, "PanelItemNowEnoughDialog");
    if (!ctx) return;
    // An item without a row still gets its notice, without an icon.
    const auto* row = db::get_item_db(ctx->itemId);
    if (!row) engine::Log::warning("PanelItemNowEnoughDialog: no item_db row for item " + ctx->itemId);
    // A missing row and a row without an icon both end as an empty address.
    if (loaderIcon) loaderIcon->setUrl(row ? row->icon.value_or("") : "");
    if (labelText1) labelText1->setText(SHORTAGE_TEXT);
}

void PanelItemNowEnoughDialog::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    close(false);
}

void PanelItemNowEnoughDialog::on_click_buttonNativeBannerGo() {
    engine::Log::info("---> on_click_buttonNativeBannerGo");
}

void PanelItemNowEnoughDialog::on_click_button_yes() {
    engine::Log::info("---> on_click_button_yes");
    close(false);
}

// ---- challenge ----

void PanelExperience::onLoaded() {
    ctx = takeContext<PanelExperienceContext>(context, "PanelExperience");
    fillData();
}

void PanelExperience::on_click_buttonBack() {
    engine::Log::info("---> on_click_buttonBack");
    if (ctx) call(ctx->cbClose);
    close(false);
}

void PanelExperience::on_click_buttonChallenge() {
    engine::Log::info("---> on_click_buttonChallenge");
    if (ctx) call(ctx->cbChallenge);
    close(false);
}

// ---- story ----

void PanelMovieDialog::onLoaded() {
    ctx = takeContext<PanelMovieDialogContext>(context, "PanelMovieDialog");
    bShowHidePanelGame = ctx && ctx->bShowHidePanelGame;
    if (bShowHidePanelGame) {
        // Remembers that "0" was sent, so that dispose() sends the matching "1" only in that case.
        hudHidden_ = true;
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_PANEL_GAME_RES_NODE_ALPHA_CHANGE, std::string("0"));
    }
}

void PanelMovieDialog::dispose() {
    // The callback is moved out before ctx is cleared and runs last, once the panel is torn down
    // and the HUD message is out. With ctx empty and hudHidden_ false afterwards, a repeated call
    // would send no second message and run no second callback.
    std::function<void()> done = ctx ? std::move(ctx->onComplete) : nullptr;
    ctx.reset();
    PanelBase::dispose();
    if (hudHidden_) {
        hudHidden_ = false;
        MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_PANEL_GAME_RES_NODE_ALPHA_CHANGE, std::string("1"));
    }
    call(done);
}

void PanelMovieDialog::on_click_buttonMaskEvent() { engine::Log::info("---> on_click_buttonMaskEvent"); }

void PanelMovieDialog::on_click_buttonSkip() { engine::Log::info("---> on_click_buttonSkip"); }

REGISTER_PANEL(PanelExperience);
REGISTER_PANEL(PanelGoTipDialog);
REGISTER_PANEL(PanelItemNowEnoughDialog);
REGISTER_PANEL(PanelMovieDialog);
