/*
 * Keeps its own copy of the opener's ItemInfo, which then drives the package preload, the skin
 * display and the callback on collecting. Opened without one, the panel logs a warning, shows no
 * skin and can still be collected and closed.
 */
#include "game/ui/dialogs/PanelSkinGet.h"
#include "framework/view/PanelRegistry.h"

#include "game/ui/dialogs/SkinDisplay.h"
#include "platform/engine/Log.h"

PanelSkinGet::PanelSkinGet() {
    bOpenAndCloseAnim = true;
    bResNodeBatch = false;
    panelLayer = PANEL_LAYER::FUNCTION;
    panelStyle = PANEL_STYLE::DIALOG;
}

void PanelSkinGet::onPrepareData() {
    info.reset();
    if (const auto* c = std::any_cast<ItemInfo>(&context)) info = *c;
    if (!info) engine::Log::warning("PanelSkinGet: opened without an ItemInfo");
}

void PanelSkinGet::onAddPreLoadRes(const TaskManager::Ptr& task) {
    PanelBase::onAddPreLoadRes(task);
    if (info) SkinDisplay::addSkinPackage(task, info->itemId);
}

void PanelSkinGet::onLoaded() {
    if (info) SkinDisplay::show(info->itemId, resNode.get(), labelAmount.get(), graphHolder.get(), model);
}

void PanelSkinGet::on_click_buttonReward() {
    engine::Log::info("---> on_click_buttonReward");
    // A second click before the panel is gone must not run the callback again.
    if (collected_) return;
    collected_ = true;
    if (info && info->cb) info->cb(1);
    close(false);
}

REGISTER_PANEL(PanelSkinGet);
