/*
 * Shows the sign-in calendar and gives out a day's reward, either directly or after a video. The
 * page is worked out afresh from mgrSign's current day, so fillData can run on loading and after
 * each successful sign. The plain button and the video result both go through mgrSign::sign, and a
 * null list from it means nothing is given. Reward popups come next, and completeSign runs from
 * the last popup's callback to hand over a skin.
 */
#include "game/ui/dialogs/PanelSign.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/helpers/ObjExtentions.h"
#include "framework/res/ResLoader.h"
#include "game/channel/mgrAdv.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/state/mgrSign.h"
#include "game/ui/hud/CustomItemSign.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Package.h"

namespace {

// Null if the table is not loaded; callers also handle null for a day without a row.
const db_d::sign_db* signRow(int32_t day) {
    return db::get_sign_db_map() ? db::get_sign_db(std::to_string(day)) : nullptr;
}

bool isSkin(const std::string& itemId) {
    return !itemId.empty() && db::get_cherry_dress_shape_db_map() && db::get_cherry_dress_shape_db(itemId);
}

}  // namespace

PanelSign::PanelSign() {
    bOpenAndCloseAnim = true;
    pausesGame = true;
    appliesOnlyAdSwitch = false;
    advId = AD_DOUBLE;
}

void PanelSign::onAddPreLoadRes(const TaskManager::Ptr& task) {
    OfferDialog::onAddPreLoadRes(task);
    // The package is shared by name, so it is loaded only if it is not there yet.
    if (ui::Packages::getByName("skin")) return;
    task->addCall([](SuccessCallback done) {
        ResLoader::loadKezPackageAsync(SKIN_PACKAGE, [done](bool ok) {
            if (!ok) engine::Log::warning(std::string("PanelSign: cannot load ") + SKIN_PACKAGE + "; opening without it");
            // Reports success even after a failed load, so a missing skin package does not keep
            // the panel from opening.
            if (done) done(true);
        });
    });
}

void PanelSign::onWeight() { ObjExtentions::WidgetTop(componentTitleBar.get()); }

void PanelSign::markOpened() {
    if (mItem::Inst) mItem::Inst->setItem(ITEM_ID::HOLER_OPEN_SIGN_UI_COUNT, 1);
}

bool PanelSign::prepareOffer() {
    fillData();
    return true;
}

void PanelSign::onOfferLoaded() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_SIGN_SUCESS, this, [this] { fillData(); });
    MavEventDispatcher::RegisterEvent<AdvUserData>(BASE_MSG::ADV_SHOW_SUC, this,
                                                   [this](const AdvUserData& d) { onOfferSuccess(d); });
}

// Picks the page from the day and what was already taken. Days past the calendar are done; an
// untaken day shows the video-only or the plain sign page according to its row.
int32_t PanelSign::pageForToday() {
    const int32_t d = mgrSign::getCurrSignDay();
    if (d > mgrSign::CALENDAR_DAYS) return PAGE_ALL_DONE;
    if (mgrSign::isRewardedDay(d)) {
        const auto* table = db::get_sign_db_map();
        const int32_t n = table ? static_cast<int32_t>(table->size()) : 0;
        // On the last day of the table there is no tomorrow to offer: with 7 rows, a taken day 7
        // ends here, while a taken day 6 goes on to the next-day check.
        if (d == n) return PAGE_ALL_DONE;
        return mgrSign::isAdvanceRewarded(d) ? PAGE_DONE_TODAY : PAGE_NEXT_DAY;
    }
    const auto* row = signRow(d);
    if (!row) engine::Log::warning("PanelSign: no sign_db row for day " + std::to_string(d));
    // A missing row falls back to the plain sign page.
    return row && row->bOnlyAdReward ? PAGE_VIDEO_ONLY : PAGE_SIGN;
}

void PanelSign::fillData() {
    ui::Component* root = resNode.get();
    if (!root) return;
    for (int32_t i = 0; i < DAY_CELLS; ++i) {
        ui::Node* cell = root->getChild("item" + std::to_string(i));
        // Cells are named from 0 and days count from 1, so item0 shows day 1. Either cell type may
        // stand at any position.
        if (auto* c = dynamic_cast<CustomItemSign*>(cell))
            c->setDay(i + 1);
        else if (auto* l = dynamic_cast<CustomItemSignLarge*>(cell))
            l->setDay(i + 1);
        else
            engine::Log::warning("PanelSign: no day cell item" + std::to_string(i));
    }
    const int32_t p = pageForToday();
    if (ui::Controller* c = pages()) c->setSelectedIndex(p);
    if (p == PAGE_NEXT_DAY) mgrAdv::statisVideoShow(AD_NEXT_DAY);
    if (p == PAGE_VIDEO_ONLY) mgrAdv::statisVideoShow(AD_FORCE);
    if (ui::Controller* c2 = root->getController("c2")) {
        const auto* row = signRow(mgrSign::getCurrSignDay());
        // The skin page of c2 is used only while today's reward can still be signed for by the
        // plain button.
        const bool skin = p == PAGE_SIGN && row && isSkin(row->rewardItemId.value_or(""));
        c2->setSelectedIndex(skin ? 1 : 0);
    }
}

// Acts only on a skin the player does not own yet; for other rewards, or a day without a row, it
// does nothing.
void PanelSign::completeSign(int32_t day) {
    const auto* row = signRow(day);
    if (!row) return;
    const std::string id = row->rewardItemId.value_or("");
    if (!isSkin(id) || mgrCherryTree::isOwnedDress(id)) return;
    mgrCherryTree::directOwnDress(Tools::safeParseInt(id, 0), false);
}

std::string PanelSign::dayText() { return std::to_string(mgrSign::getCurrSignDay()); }

void PanelSign::on_click_buttonSign() {
    engine::Log::info("---> on_click_buttonSign");
    // Read before signing and captured by value, so the popup's callback completes the day that
    // was signed even if the current day changes meanwhile.
    const int32_t d = mgrSign::getCurrSignDay();
    auto list = mgrSign::sign(false);
    if (!list) return;
    mgrBoxItem::showItems(*list, [d](int32_t) { completeSign(d); }, true);
}

void PanelSign::on_click_buttonAdDouble() {
    engine::Log::info("---> on_click_buttonAdDouble");
    playVideo(AD_DOUBLE, dayText());
}

void PanelSign::on_click_buttonAdSignNextDay() {
    engine::Log::info("---> on_click_buttonAdSignNextDay");
    playVideo(AD_NEXT_DAY, dayText());
}

void PanelSign::on_click_buttonAdForceReward() {
    engine::Log::info("---> on_click_buttonAdForceReward");
    playVideo(AD_FORCE, dayText());
}

void PanelSign::on_click_buttonBack() {
    engine::Log::info("---> on_click_buttonBack");
    close(false);
}

void PanelSign::onOfferSuccess(const AdvUserData& data) {
    // A video may finish while the panel is closing; nothing is signed then.
    if (isClosing()) return;
    const std::string name = data.advName.value_or("");
    const bool advance = name == AD_NEXT_DAY;
    // Results of videos with other names are ignored here.
    if (name != AD_DOUBLE && !advance && name != AD_FORCE) return;
    const int32_t d = mgrSign::getCurrSignDay();
    auto list = mgrSign::sign(advance);
    if (!list) {
        engine::Log::info("PanelSign: " + name + " grants nothing: the day is taken or past the table");
        return;
    }
    if (name == AD_DOUBLE) {
        // The same reward once more after the first popup: the video doubles the day.
        auto again = *list;
        // The second popup opens from the first one's callback, so the two do not overlap, and
        // completeSign runs once, after the second. The list is copied because the local one is
        // gone by then.
        mgrBoxItem::showItems(*list, [again, d](int32_t) {
            mgrBoxItem::showItems(again, [d](int32_t) { completeSign(d); }, true);
        }, true);
        return;
    }
    // The next-day video signs for tomorrow: on day 3 the skin check uses the row of day 4.
    const int32_t day = advance ? d + 1 : d;
    mgrBoxItem::showItems(*list, [day](int32_t) { completeSign(day); }, true);
}

void PanelSign::dispose() {
    // Taken out before the base class disposes and called afterwards, so the callback runs once
    // the panel's own teardown is done, and the closed event follows it.
    auto cb = takeDisposeCallback(ctx);
    OfferDialog::dispose();
    if (cb) cb();
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_PANEL_SIGN_CLOSED, std::any());
}

REGISTER_PANEL(PanelSign);
