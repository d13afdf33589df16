/*
 * Turns the stored offline reward into two amounts, a normal one and a multiplied one for a video,
 * and pays at most one of them. prepareOffer moves the amounts from mgrOfflineReward into this
 * panel, and takeReward is the single place that pays them out.
 */
#include "game/ui/dialogs/PanelOfflineReward.h"
#include "framework/view/PanelRegistry.h"

#include "framework/helpers/ObjExtentions.h"
#include "framework/core/Tools.h"
#include "game/state/mgrOfflineReward.h"
#include "platform/engine/Log.h"

PanelOfflineReward::PanelOfflineReward() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI_TOP;
    panelStyle = PANEL_STYLE::DIALOG;
    pausesGame = true;
    appliesOnlyAdSwitch = false;
    advId = "ad_offline_reward_more";
}

void PanelOfflineReward::onWeight() { ObjExtentions::WidgetLeftTop(componentTitleBar.get(), true); }

bool PanelOfflineReward::prepareOffer() {
    const auto r = mgrOfflineReward::getOfflineRewardCount();
    // The reward is read before the stored record is cleared; afterwards the amounts live only in
    // this panel.
    mgrOfflineReward::cleanOfflineRewardInfo();
    if (!r || (*r)[1] <= 0) {
        engine::Log::warning("PanelOfflineReward: no pending offline reward; closing");
        close(true);
        return false;
    }
    normalRewardCount = (*r)[1];
    // Calculated once, so the label and the later payment use the same number.
    adRewardCount = saturatedProduct(normalRewardCount, AD_REWARD_RATIO);
    if (auto* l = labelMoneyAmount.get()) l->setText("x" + Tools::formatNumber(normalRewardCount));
    if (auto* l = labelMoneyAmountAd.get()) l->setText("x" + Tools::formatNumber(adRewardCount));
    if (auto* l = labelGoneTime.get()) l->setText(std::to_string((*r)[0]));
    return true;
}

void PanelOfflineReward::dispose() {
    // The callback is taken out before the base dispose and called after it, so it runs when the
    // panel has finished its own clean-up.
    auto cb = takeDisposeCallback(ctx);
    OfferDialog::dispose();
    if (cb) cb();
}

void PanelOfflineReward::on_click_buttonReward() {
    engine::Log::info("---> on_click_buttonReward");
    takeReward(normalRewardCount);
}

void PanelOfflineReward::takeReward(int32_t count) {
    if (count <= 0) return;  // taken already
    // Both amounts drop to zero before the payment, so a tap and a late video result cannot both
    // pay: the second arrives with 0 and returns above.
    normalRewardCount = adRewardCount = 0;
    mgrOfflineReward::doOfflineReward(count);
    close(false);
}

void PanelOfflineReward::on_click_buttonRewardAd() {
    engine::Log::info("---> on_click_buttonRewardAd");
    // Nothing is paid here; the multiplied amount follows in onOfferSuccess.
    watch();
}

void PanelOfflineReward::onOfferSuccess(const AdvUserData&) { takeReward(adRewardCount); }

void PanelOfflineReward::on_click_button_close() {
    engine::Log::info("---> on_click_button_close");
    // Closes without calling takeReward, so neither amount is paid.
    close(false);
}

void PanelOfflineReward::on_click_buttonUpTime() { engine::Log::info("---> on_click_buttonUpTime"); }

REGISTER_PANEL(PanelOfflineReward);
