/*
 * Shows one skin and handles its two clicks. setSkinId turns the skin's table row and its state in
 * the dress manager into controller pages and texts. The click handlers then work from the stored
 * skinId and ask for ownership again, so they do not depend on what was last drawn. Buying checks
 * ownership, the data and the ticket balance, in that order, before anything is spent.
 */
#include "game/ui/hud/research/CustomResearchSkinListItem.h"

#include <climits>
#include <optional>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "game/state/ManagerBase.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrCherryTree.h"
#include "game/ui/hud/HudSupport.h"
#include "platform/ui/Controller.h"

REGISTER_KEZ_CLASS(CustomResearchSkinListItem);

namespace {
void select(ui::Component* c, const char* controller, int32_t page) {
    if (ui::Controller* ctl = c ? c->getController(controller) : nullptr) ctl->setSelectedIndex(page);
}
// The skin id as the integer the dress manager keys by.
std::optional<int32_t> dressNumber(const std::string& skinId) {
    std::optional<int64_t> v = hudIntegerPayload("skinId", std::any(skinId));
    // An id outside the 32-bit range, such as 2147483648, yields no number instead of being cut to
    // a different skin's number by the cast.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*v);
}
}  // namespace

void CustomResearchSkinListItem::setSkinId(const std::string& id, const std::string& selectSkinId) {
    // Stored before the lookup, so clicks refer to this id even when its row is missing; in that
    // case the visuals keep their earlier state.
    skinId = id;
    const auto* row = db::get_cherry_dress_shape_db(id);
    if (!row) {
        ManagerLog::missingRow("cherry_dress_shape_db", id);
        return;
    }
    select(this, "c1", row->quality);
    select(this, "c2", mgrCherryTree::isOwnedDress(id) ? 1 : 0);
    select(this, "c3", std::to_string(mgrCherryTree::getUsingPartIdByDressType(3)) == id ? 1 : 0);
    select(this, "c4", id == selectSkinId ? 1 : 0);
    // Speed takes precedence over carry count. A speed bonus of 10 with a carry bonus of 5 gives
    // "c5" 0, "c6" 1 and only the speed text; with neither bonus "c5" is 1, "c6" is 0 and the text
    // is empty.
    select(this, "c5", row->speedRatioAdd > 0 || row->carryCountAdd > 0 ? 0 : 1);
    select(this, "c6", row->speedRatioAdd > 0 ? 1 : 0);
    select(this, "c7", row->getRoute);
    if (loaderIcon) loaderIcon->setUrl(row->icon.value_or(""));
    if (buttonBuy) buttonBuy->setTitle(std::to_string(row->adCount));
    if (labelProperty) {
        if (row->speedRatioAdd > 0)
            labelProperty->setText(Format::format("速度+{0}%", row->speedRatioAdd));
        else if (row->carryCountAdd > 0)
            labelProperty->setText(Format::format("搬运+{0}", row->carryCountAdd));
        else
            labelProperty->setText("");
    }
}

void CustomResearchSkinListItem::on_click_buttonEvent() {
    engine::Log::info("---> on_click_buttonEvent");
    // Sent before the ownership check, so a skin that is not owned can be selected too.
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_RESEARCH_DRESS_SHOWING_CHANGED, skinId);
    if (!mgrCherryTree::isOwnedDress(skinId)) return;
    if (auto n = dressNumber(skinId)) mgrCherryTree::directOwnDress(*n, false);
}

void CustomResearchSkinListItem::on_click_buttonBuy() {
    engine::Log::info("---> on_click_buttonBuy");
    // An owned skin stops here, so it cannot be paid for twice.
    if (mgrCherryTree::isOwnedDress(skinId) || !mItem::Inst) return;
    const auto* row = db::get_cherry_dress_shape_db(skinId);
    const auto n = dressNumber(skinId);
    // Both the price row and the numeric id are needed later, so they are checked before any
    // ticket is taken.
    if (!row || !n) {
        engine::Log::warning("CustomResearchSkinListItem: no skin '" + skinId + "' to buy");
        return;
    }
    // A balance equal to the price is enough: 3 tickets buy a skin that costs 3.
    if (mItem::Inst->getItemAmount(ITEM_ID::SKIN_TICKET) < row->adCount) {
        mgrAlert::alertText("皮肤券不足");
        return;
    }
    mItem::Inst->subItem(ITEM_ID::SKIN_TICKET, row->adCount, -1);
    mgrCherryTree::directOwnDress(*n, false);
    mgrBoxItem::showItem(*n, 1, nullptr, true);
}
