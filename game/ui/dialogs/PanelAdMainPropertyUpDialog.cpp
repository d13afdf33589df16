/*
 * Turns the context's property id into an offer. prepareOffer() picks advId and the label text,
 * and from then on a non-empty advId is the sign that there is an offer: the load hooks and the
 * watch button all test it. A successful video ends in tryUpgrade(), which upgraded_ limits to one
 * run per dialog.
 */
#include "game/ui/dialogs/PanelAdMainPropertyUpDialog.h"
#include "framework/view/PanelRegistry.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/state/constants/MAIN_ROLE_PROPERTY_TYPE.h"
#include "game/state/mgrMainRole.h"
#include "game/state/mgrSound.h"
#include "platform/engine/Log.h"

namespace {
// "" without a next level (logged).
std::string nextValue(int32_t propertyId) {
    const auto* row = mgrMainRole::getNextPropertyLevelData(std::to_string(propertyId));
    if (!row) {
        engine::Log::warning("PanelAdMainPropertyUpDialog: property " + std::to_string(propertyId) +
                             " has no next level");
        return {};
    }
    return std::to_string(row->targetValue);
}
}  // namespace

PanelAdMainPropertyUpDialog::PanelAdMainPropertyUpDialog() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::FUNCTION;
    panelStyle = PANEL_STYLE::DIALOG;
}

void PanelAdMainPropertyUpDialog::onPrepareData() {
    ctx.reset();
    // The pointer form of any_cast gives null for a wrong type instead of throwing; ctx then stays
    // empty and propertyId() answers 0, which has no offer.
    if (const auto* c = std::any_cast<PanelAdMainPropertyUpDialogContext>(&context)) ctx = *c;
    if (!ctx) engine::Log::warning("PanelAdMainPropertyUpDialog: opened without a PanelAdMainPropertyUpDialogContext");
}

bool PanelAdMainPropertyUpDialog::prepareOffer() {
    // Cleared first, because a property that matches neither branch must leave advId empty.
    advId.clear();
    if (propertyId() == MAIN_ROLE_PROPERTY_TYPE::move_speed) {
        // The speed value is shown as a percentage and the carry value as a plain number: a next
        // value of 30 reads "+30%" here and "+30" in the other branch.
        if (auto* l = labelSpeedEffectValue.get()) l->setText("+" + nextValue(propertyId()) + "%");
        advId = "ad_main_role_property_speed_super_up";
    } else if (propertyId() == MAIN_ROLE_PROPERTY_TYPE::carry_count) {
        if (auto* l = labelCarryEffectValue.get()) l->setText("+" + nextValue(propertyId()));
        advId = "ad_main_role_property_carry_super_up";
    }
    return true;
}

int32_t PanelAdMainPropertyUpDialog::choosePage() {
    // Page 0 also serves an unknown property and a missing context.
    return propertyId() == MAIN_ROLE_PROPERTY_TYPE::carry_count ? 1 : 0;
}

void PanelAdMainPropertyUpDialog::onOfferLoaded() {
    if (!advId.empty()) return;
    engine::Log::warning("PanelAdMainPropertyUpDialog: no offer for property " + std::to_string(propertyId()));
    applyOnlyAdSwitch();
}

void PanelAdMainPropertyUpDialog::on_click_buttonRewardAd() {
    engine::Log::info("---> on_click_buttonRewardAd");
    if (!advId.empty()) watch();
}

void PanelAdMainPropertyUpDialog::on_click_buttonBack() {
    engine::Log::info("---> on_click_buttonBack");
    close(false);
}

void PanelAdMainPropertyUpDialog::onOfferSuccess(const AdvUserData&) { tryUpgrade(); }

void PanelAdMainPropertyUpDialog::tryUpgrade() {
    if (upgraded_) return;
    // Set before the upgrade, sound and event, so a second success, or a call made from within
    // them, returns at the test above.
    upgraded_ = true;
    mgrMainRole::tryUpgradeProperty(std::to_string(propertyId()), true);
    mgrSound::playSoundById("10230");
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_ROLE_AD_SUPER_UP_PROPERTY);
    close(false);
}

REGISTER_PANEL(PanelAdMainPropertyUpDialog);
