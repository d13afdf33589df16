/*
 * Follows one egg slot's countdown and offers a video to shorten it. The context is copied before
 * the offer is prepared, and a missing one stops the opening there. After loading, a one-second
 * loop calls refresh, which reads the time left from mgrIncubateBuilding anew instead of counting
 * down itself, so a speed-up shows without extra bookkeeping.
 */
#include "game/ui/dialogs/PanelIncubatingDialog.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/db.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "game/state/mgrIncubateBuilding.h"
#include "platform/engine/Log.h"

PanelIncubatingDialog::PanelIncubatingDialog() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI;
    panelStyle = PANEL_STYLE::DIALOG;
    appliesOnlyAdSwitch = false;
    advId = "ad_incubate_speed_up";
}

void PanelIncubatingDialog::onPrepareData() {
    ctx.reset();
    if (const auto* c = std::any_cast<PanelIncubatingDialogContext>(&context)) ctx = *c;
}

bool PanelIncubatingDialog::prepareOffer() {
    if (!ctx) {
        engine::Log::warning("PanelIncubatingDialog: opened without a PanelIncubatingDialogContext; closing");
        close(true);
        return false;
    }
    return true;
}

void PanelIncubatingDialog::onOfferLoaded() {
    refresh();
    Timer::callLoop(1.0f, [this] { refresh(); }, this);
}

double PanelIncubatingDialog::passedPercent(const std::string& buildingId, int32_t eggIndex, int32_t leftSec) {
    // The row, its time array and the index are checked in that order before the array is read.
    const auto* row = db::get_building_db(buildingId);
    if (!row || !row->incubateAntTimeArr || eggIndex < 0 ||
        static_cast<size_t>(eggIndex) >= row->incubateAntTimeArr->size())
        return 0;
    const int32_t total = (*row->incubateAntTimeArr)[static_cast<size_t>(eggIndex)];
    if (total <= 0) return 100;
    // With 600 seconds in total and 150 left this gives 75.
    return (1.0 - static_cast<double>(leftSec) / total) * 100.0;
}

void PanelIncubatingDialog::refresh() {
    // The loop may tick again while the dialog is closing; this keeps it from calling close a
    // second time.
    if (!ctx || isClosing()) return;
    const int32_t left = mgrIncubateBuilding::getBuildingAntIndexCompleteLeftSecTime(ctx->buildingId, ctx->eggIndex);
    if (auto* l = labelLeftTime.get()) l->setText(Tools::formatTime(left, false));
    if (auto* b = progressPassTime.get()) b->setValue(passedPercent(ctx->buildingId, ctx->eggIndex, left));
    if (left <= 0) close(false);
}

void PanelIncubatingDialog::on_click_buttonSpeedAd() {
    engine::Log::info("---> on_click_buttonSpeedAd");
    watch();
}

void PanelIncubatingDialog::onOfferSuccess(const AdvUserData&) {
    if (!ctx) return;
    mgrIncubateBuilding::speedUpBuildAntIndexTime(ctx->buildingId, ctx->eggIndex);
}

REGISTER_PANEL(PanelIncubatingDialog);
