/*
 * Fills the day cells from sign_db and the sign-in state. Each setDay stores its day, gets a look
 * from its class's lookOf and hands both to sign_cells::fill, which does the part common to both
 * cells. CustomItemSign then adds the icon and day label, but only if a row came back.
 */
#include "game/ui/hud/CustomItemSign.h"

#include "framework/config/db.h"
#include "framework/core/Format.h"
#include "framework/view/RegisterKez.h"
#include "game/channel/mgrAdv.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrSign.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"

REGISTER_KEZ_CLASS(CustomItemSign);
REGISTER_KEZ_CLASS(CustomItemSignLarge);

const db_d::sign_db* sign_cells::fill(ui::Component& cell, int32_t dayId, int32_t look, ui::TextField* labelAmount) {
    // Set before the row lookup, so a day with no row still gets its look.
    if (ui::Controller* c = cell.getController("c1")) c->setSelectedIndex(look);
    const db_d::sign_db* row = db::get_sign_db_map() ? db::get_sign_db(std::to_string(dayId)) : nullptr;
    if (!row) {
        engine::Log::warning("sign cell: no sign_db row for day " + std::to_string(dayId));
        return nullptr;
    }
    if (labelAmount) labelAmount->setText(Format::format("x{0}", row->rewardCount));
    return row;
}

int32_t CustomItemSign::lookOf(int32_t k, int32_t c) {
    if (k > c) {
        // With c = 3 already signed, day 4 is SPECIAL, or TAKEN once its reward was taken in
        // advance, and day 5 is FUTURE; before day 3 is signed, day 4 is FUTURE too.
        if (k == c + 1 && mgrSign::isRewardedDay(c))
            return mgrSign::isAdvanceRewarded(c) ? SignCellLook::TAKEN : SignCellLook::SPECIAL;
        return SignCellLook::FUTURE;
    }
    // Past days count as taken without asking mgrSign, whereas CustomItemSignLarge does ask.
    if (k < c) return SignCellLook::TAKEN;
    return mgrSign::isRewardedDay(c) ? SignCellLook::TAKEN : SignCellLook::TODAY;
}

void CustomItemSign::setDay(int32_t day) {
    dayId = day;
    const auto* row = sign_cells::fill(*this, day, lookOf(day, mgrSign::getCurrSignDay()), labelAmount.get());
    if (!row) return;
    if (loaderIcon) loaderIcon->setUrl(row->rewardItemIcon.value_or(""));
    // Pages count from 0 and days from 1, so day 1 selects page 0.
    if (ui::Controller* c = getController("c2")) c->setSelectedIndex(day - 1);
}

void CustomItemSign::on_click_buttonRewardAd() {
    engine::Log::info("---> on_click_buttonRewardAd");
    mgrAdv::dispatchAdv("ad_sign_reward", std::to_string(dayId), false, false);
}

void CustomItemSign::on_click_buttonReward() {
    engine::Log::info("---> on_click_buttonReward");
    mgrBoxItem::showItems(mgrSign::sign(false), nullptr, true);
}

void CustomItemSign::on_click_buttonUnarrived() { engine::Log::info("---> on_click_buttonUnarrived"); }

int32_t CustomItemSignLarge::lookOf(int32_t k, int32_t c) {
    if (k < c) return mgrSign::isRewardedDay(k) ? SignCellLook::TAKEN : SignCellLook::SPECIAL;
    if (k == c) return mgrSign::isRewardedDay(k) ? SignCellLook::TAKEN : SignCellLook::TODAY;
    return SignCellLook::FUTURE;
}

void CustomItemSignLarge::setDay(int32_t day) {
    dayId = day;
    sign_cells::fill(*this, day, lookOf(day, mgrSign::getCurrSignDay()), labelAmount.get());
}
