/*
 * Shows the skin named by the context and ties the end of the stage's pause to the panel's
 * disposal. onPrepareData() copies the context, onLoaded() fills the nodes from it, and the button
 * handlers do no more than log and close. The resume message sits in dispose() so that no handler
 * has to send it.
 */
#include "game/ui/dialogs/PanelAdSkin.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "platform/engine/Log.h"

PanelAdSkin::PanelAdSkin() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
}

void PanelAdSkin::onPrepareData() {
    ctx.reset();
    if (const auto* c = std::any_cast<AdSkinContext>(&context)) ctx = *c;
}

void PanelAdSkin::onLoaded() {
    if (!ctx) engine::Log::warning("PanelAdSkin: opened without an AdSkinContext");
    skinId = ctx ? ctx->skinId : 0;
    // The table itself is tested first, so without it the row is null and no lookup is made.
    // Without a context the lookup runs with skin 0.
    const auto* row =
        db::get_cherry_dress_shape_db_map() ? db::get_cherry_dress_shape_db(std::to_string(skinId)) : nullptr;
    if (!row) engine::Log::warning("PanelAdSkin: no cherry_dress_shape_db row for skin " + std::to_string(skinId));
    if (auto* l = loaderIcon.get()) l->setUrl(row ? row->icon.value_or("") : "");
    if (auto* l = loaderTitle.get()) l->setUrl(row ? row->titleIcon.value_or("") : "");
    if (auto* l = labelAbility.get()) l->setText("跑腿速度");
}

void PanelAdSkin::dispose() {
    PanelBase::dispose();
    // Sent after the base class's disposal; it needs no node or member, only the static reason.
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_RESUME_STAGE, std::string(PAUSE_REASON));
}

void PanelAdSkin::on_click_button_no() {
    engine::Log::info("---> on_click_button_no");
    close(false);
}

void PanelAdSkin::on_click_button_ad() {
    engine::Log::info("---> on_click_button_ad");
    close(false);
}

void PanelAdSkin::on_click_button_close() {
    engine::Log::info("---> on_click_button_close");
    close(false);
}

void PanelAdSkin::on_click_buttonNativeBannerGo() { engine::Log::info("---> on_click_buttonNativeBannerGo"); }

REGISTER_PANEL(PanelAdSkin);
