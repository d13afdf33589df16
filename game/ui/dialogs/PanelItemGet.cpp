/*
 * Shows a won item and reports, through the context's callback, how many times its count to grant.
 * The video only sets bAded and updates the label; nothing is handed over until the collect button
 * reads that flag. prepareOffer fills the view and returns false when there is no context or no
 * item row.
 */
#include "game/ui/dialogs/PanelItemGet.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/db.h"
#include "framework/core/Tools.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"
#include "game/ui/dialogs/SkinDisplay.h"
#include "platform/engine/Log.h"

PanelItemGet::PanelItemGet() {
    bOpenAndCloseAnim = true;
    bResNodeBatch = false;
    panelLayer = PANEL_LAYER::FUNCTION;
    appliesOnlyAdSwitch = false;
    advId = "ad_item_got_addition";
}

void PanelItemGet::onPrepareData() {
    info.reset();
    if (const auto* c = std::any_cast<ItemInfo>(&context)) info = *c;
    if (!info) engine::Log::warning("PanelItemGet: opened without an ItemInfo");
}

void PanelItemGet::onAddPreLoadRes(const TaskManager::Ptr& task) {
    OfferDialog::onAddPreLoadRes(task);
    if (info) SkinDisplay::addSkinPackage(task, info->itemId);
}

bool PanelItemGet::prepareOffer() {
    if (!info) return false;
    const auto* row = db::get_item_db(info->itemId);
    if (!row) {
        engine::Log::warning("PanelItemGet: no item_db row for item " + info->itemId);
        return false;
    }
    if (auto* icon = imageIcon.get()) {
        // The large icon is preferred; an absent or empty one falls back to the ordinary icon.
        const std::string hd = row->iconHd.value_or("");
        icon->setUrl(hd.empty() ? row->icon.value_or("") : hd);
    }
    if (auto* l = labelAmount.get()) l->setText("x" + Tools::formatNumber(info->count));
    mgrSound::playSoundById("10227");
    if (auto* g = groupBtn.get()) g->setVisible(true);
    return true;
}

int32_t PanelItemGet::choosePage() { return info && info->bAdMore ? 1 : 0; }

bool PanelItemGet::listensForOffer() { return buttonRewardAd && buttonRewardAd->internalVisible(); }

void PanelItemGet::on_click_buttonReward() {
    engine::Log::info("---> on_click_buttonReward");
    // Set before the callback runs, so a second tap during the closing animation cannot grant
    // twice.
    if (collected_) return;
    collected_ = true;
    if (info && info->cb) info->cb(bAded ? AD_COUNT_RATIO : 1);
    close(false);
}

void PanelItemGet::on_click_buttonRewardAd() {
    engine::Log::info("---> on_click_buttonRewardAd");
    if (info && page() == 1 && !bAded) watch();
}

void PanelItemGet::onOfferSuccess(const AdvUserData&) {
    // A repeated success is ignored, so the count is doubled once at most.
    if (bAded || !info) return;
    bAded = true;
    // A count of 5 now reads as 10; the stored count stays 5, since the callback receives the
    // multiplier.
    if (auto* l = labelAmount.get()) l->setText("x" + Tools::formatNumber(saturatedProduct(info->count, AD_COUNT_RATIO)));
    if (auto* b = buttonRewardAd.get()) b->setVisible(false);
    mgrGame::lastTriggerGotItemThreeRewardTime = Tools::nowSecond();
}

REGISTER_PANEL(PanelItemGet);
