/*
 * Offers a vehicle for free or for a video and reports the answer to whoever supplied the context.
 * The context gives the vehicle id, which picks the page, and the ad point, which is used for the
 * statistic. choose() and refuse() share answered_, so one dialog gives one answer. Every path
 * ends in dispose(), which lets the stage go on.
 */
#include "game/ui/dialogs/PanelAdDrive.h"
#include "framework/view/PanelRegistry.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "game/channel/mgrAdv.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrGuide.h"
#include "platform/engine/Log.h"

PanelAdDrive::PanelAdDrive() {
    bOpenAndCloseAnim = false;
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
}

void PanelAdDrive::onPrepareData() {
    ctx.reset();
    if (const auto* c = std::any_cast<AdDriveContext>(&context)) ctx = *c;
    // A missing context does not stop the dialog: the ids stay empty, the vehicle number is 0, and
    // the buttons still close it.
    if (!ctx) engine::Log::warning("PanelAdDrive: opened without an AdDriveContext");
    driveId = ctx ? ctx->driveId : std::string();
    advId = ctx ? ctx->adName : std::string();
}

int32_t PanelAdDrive::driveNumber() const { return Tools::safeParseInt(driveId, 0); }

int32_t PanelAdDrive::choosePage() { return mgrCherryTree::isHistoryTrialedPartId(driveNumber()) ? 1 : 0; }

// The base's showOffer() is switched off for this dialog, so its two parts run here under separate
// conditions: the statistic on either page if there is an ad point, the button switch on page 1
// alone.
void PanelAdDrive::onOfferLoaded() {
    if (!advId.empty()) mgrAdv::statisVideoShow(advId);
    if (page() == 1) applyOnlyAdSwitch();
}

void PanelAdDrive::choose(bool bFree) {
    if (answered_) return;
    answered_ = true;
    if (ctx && ctx->callback) ctx->callback(bFree);
    if (bFree) mgrGuide::sendGuideMsg("PanelAdDrive.buttonFree.clicked");
    close(false);
}

void PanelAdDrive::refuse() {
    if (answered_) return;
    answered_ = true;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_REFUSED_AD_DRIVE);
    const int32_t id = driveNumber();
    if (mgrCherryTree::isTrialingPartId(id)) mgrCherryTree::removeTrialingPartId(id, true);
    close(false);
}

void PanelAdDrive::on_click_buttonFree() {
    engine::Log::info("---> on_click_buttonFree");
    choose(true);
}

void PanelAdDrive::on_click_buttonRewardAd() {
    engine::Log::info("---> on_click_buttonRewardAd");
    choose(false);
}

// Back counts as a refusal, just like the no-thanks button.
void PanelAdDrive::on_click_buttonBack() {
    engine::Log::info("---> on_click_buttonBack");
    refuse();
}

// The base handler of the same name only logs and closes; this one must also announce the refusal
// and end a running trial.
void PanelAdDrive::on_click_buttonCloseAd() {
    engine::Log::info("---> on_click_buttonCloseAd");
    refuse();
}

void PanelAdDrive::dispose() {
    // The counter is raised only while it is at 0 or below, so later disposals leave it alone.
    if (mgrGame::isCompletedStageGuideId(ANT_SUPPORT_GUIDE_ID) && mItem::Inst &&
        mItem::Inst->getItemAmount(ITEM_ID::HOLER_OPEN_ANT_SUPPORT_UI_COUNT) <= 0)
        mItem::Inst->addItem(ITEM_ID::HOLER_OPEN_ANT_SUPPORT_UI_COUNT, 1, -1, 0, false);
    // The base teardown comes first, so the stage is told to resume only after the dialog has
    // given up its own hold.
    OfferDialog::dispose();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_RESUME_STAGE, std::string(PAUSE_REASON));
}

REGISTER_PANEL(PanelAdDrive);
