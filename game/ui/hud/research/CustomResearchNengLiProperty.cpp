/*
 * Draws an ability card from the current and next level rows of one role type. A new role type
 * (setItemInfo) and a level change event both run through fill, which writes the labels, rebuilds
 * the property rows and ends in refreshBtn, where the button page is chosen. The card never raises
 * a level itself: a click goes out to the callback or to the ad manager, and the level event
 * brings the result back. The ad flags are read in onCreate and reused by later refreshes.
 */
#include "game/ui/hud/research/CustomResearchNengLiProperty.h"

#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "game/channel/mgrAdv.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrMainRole.h"
#include "game/ui/hud/HudSupport.h"
#include "platform/ui/Controller.h"

REGISTER_KEZ_CLASS(CustomResearchNengLiPropertyItem);
REGISTER_KEZ_CLASS(CustomResearchNengLiProperty);
REGISTER_KEZ_CLASS(CustomResearchNannyProperty);

namespace {
// A null component or a missing controller is skipped silently, so callers may pass nodes that a
// layout lacks.
void select(ui::Component* c, const char* controller, int32_t page) {
    if (ui::Controller* ctl = c ? c->getController(controller) : nullptr) ctl->setSelectedIndex(page);
}
void missingLevelRow(int32_t roleType) {
    // The key carries the role type, so a gap for one type is reported separately from a gap for
    // another.
    HudLog::errorOnce("research/role_type_level_db/" + std::to_string(roleType),
                      "research card: no role_type_level_db row for role type " + std::to_string(roleType));
}
}  // namespace

// ---- property row ----

std::pair<double, double> CustomResearchNengLiPropertyItem::valueAndGain(const db_d::role_type_level_db* cur,
                                                                         const db_d::role_type_level_db* next,
                                                                         int32_t propertyType) {
    if (!cur) return {0, 0};
    // Widens each field to double so that one return type serves both integer and float
    // properties; an unknown type reads as 0.
    auto pick = [propertyType](const db_d::role_type_level_db& r) -> double {
        switch (propertyType) {
            case 1: return r.propertyCarryCount;
            case 2: return r.propertyMoveSpeed;
            case 3: return r.propertyHp;
            case 4: return r.propertyDigAttack;
            case 5: return r.propertyFightAttack;
            case 6: return r.propertyFightSpeed;
            default: return 0;
        }
    };
    const double value = pick(*cur);
    if (!next) return {value, 0};
    // Integer fields subtract as integers, float fields in single precision.
    double gain = 0;
    switch (propertyType) {
        case 1: gain = next->propertyCarryCount - cur->propertyCarryCount; break;
        case 3: gain = next->propertyHp - cur->propertyHp; break;
        case 2: case 4: case 5: case 6: gain = static_cast<float>(pick(*next)) - static_cast<float>(value); break;
        default: break;
    }
    return {value, gain};
}

void CustomResearchNengLiPropertyItem::setProperty(int32_t roleType, int32_t propertyType) {
    // Types count from 1 and pages from 0, so type 1 (carry count) selects page 0 and type 6 page
    // 5.
    select(this, "c1", propertyType - 1);
    const auto* cur = mgrMainRole::getCurrRoleTypeLevelData(roleType, 0);
    const auto* next = mgrMainRole::getNextRoleTypeLevelData(roleType, 0);
    if (!cur) missingLevelRow(roleType);
    const auto [value, gain] = valueAndGain(cur, next, propertyType);
    // Values print as the float they are read as ("1.5", "3").
    if (labelCurrValue) labelCurrValue->setText(Format::format("{0}", static_cast<float>(value)));
    if (labelNextValue) {
        // With carry counts 3 now and 5 next this reads "+2.00". At the top level there is no next
        // row, the gain is 0 and the label is hidden.
        labelNextValue->setText(Format::format("+{0:F2}", gain));
        labelNextValue->setVisible(gain != 0);
    }
    if (groupAppend) groupAppend->setVisible(false);
    if (labelAppendValue) labelAppendValue->setText(Format::format("+{0}", 0));
}

// ---- card ----

CustomResearchNengLiProperty::CustomResearchNengLiProperty() {
    roleTypeNameDict = {{"0", "未知"}, {"1", "我"}, {"2", "喂食蚁"}, {"3", "工程蚁"}, {"4", "兵蚁"}, {"5", "敌人"}};
}

// The base constructor has already filled types 0 to 5; this adds the one name the nanny card
// needs.
CustomResearchNannyProperty::CustomResearchNannyProperty() { roleTypeNameDict["6"] = "小叫花"; }

void CustomResearchNengLiProperty::onCreate() {
    bLvupAdAction = mgrAdv::checkActive(AD_LVUP, false);
    bLvupThreeAdAction = mgrAdv::checkActive(AD_LVUP_THREE, false);
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_ROLE_TYPE_LEVEL_CHANGED, this, [this](const std::any& e) {
        // The payload is a list of strings whose first element is the role type as text, hence the
        // string comparison. Cards showing another role type ignore the event, and so does a
        // payload of another shape or an empty list.
        const auto* parts = MavEventDispatcher::payloadAs<std::vector<std::string>>(e);
        if (!parts || parts->empty()) return;
        if ((*parts)[0] == std::to_string(currRoleType)) fill(currRoleType, true);
    });
    // No offer statistic is sent here, as the card may not have been given its role type yet
    // (currRoleType starts at 0).
    refreshBtn(true);
}

void CustomResearchNengLiProperty::setItemInfo(int32_t roleType, std::vector<int32_t> properties) {
    // This must come before fill, whose refreshBtn reads the flag; otherwise an offer earned by
    // the previous role type would show for the new one.
    if (bCanThreeAdLvup && roleType != currRoleType) bCanThreeAdLvup = false;
    currRoleType = roleType;
    propertyList = std::move(properties);
    fill(roleType, false);
}

void CustomResearchNengLiProperty::fill(int32_t roleType, bool bIgnoreStaticsAd) {
    if (showsRolePicture()) select(this, "c2", roleType - 1);
    auto name = roleTypeNameDict.find(std::to_string(roleType));
    // A role type without a name entry leaves the label's earlier text in place.
    if (labelName && name != roleTypeNameDict.end()) labelName->setText(name->second);
    if (const auto* cur = mgrMainRole::getCurrRoleTypeLevelData(roleType, 0)) {
        // Stored levels count from 0 and shown levels from 1: level 0 is displayed as "1".
        if (labelLv) labelLv->setText(std::to_string(cur->level + 1));
    } else {
        missingLevelRow(roleType);
    }
    if (ui::List* list = listProperty.get()) {
        engine::Ref<CustomResearchNengLiProperty> self(this);
        // The role type is captured, but propertyList is read from the card when a row is drawn.
        // The index is therefore checked against the list's present size, which may differ from
        // the size when the renderer was set.
        list->itemRenderer = [self, roleType](int index, ui::Node* item) {
            CustomResearchNengLiProperty* card = self.get();
            auto* row = dynamic_cast<CustomResearchNengLiPropertyItem*>(item);
            if (!card || !row || index < 0 || index >= static_cast<int>(card->propertyList.size())) return;
            row->setProperty(roleType, card->propertyList[static_cast<size_t>(index)]);
        };
        // The count is set after the renderer is in place, so rows for the new count are not drawn
        // with an older role type.
        list->setNumItems(0);
        list->setNumItems(static_cast<int>(propertyList.size()));
    }
    refreshBtn(bIgnoreStaticsAd);
}

void CustomResearchNengLiProperty::setPage(int32_t page) { select(this, "c1", page); }

void CustomResearchNengLiProperty::refreshBtn(bool bIgnoreStaticsAd) {
    const auto* next = mgrMainRole::getNextRoleTypeLevelData(currRoleType, 0);
    // At the top level there is no price to read, so the button page is cleared before next is
    // used.
    if (!next) {
        setPage(0);
        return;
    }
    ui::Button* coin = buttonLvUp.get();
    if (coin)
        if (ui::Node* amount = coin->getChild("amount")) amount->setText(std::to_string(next->upgradeCost));
    // Without an item manager the player counts as having no coins.
    const int32_t coins = mItem::Inst ? mItem::Inst->getItemAmount(ITEM_ID::COIN) : 0;
    // Coins win over both videos, and the three-level video wins over the one-level one. At a cost
    // of 100, 100 coins give page 1 with the badge on; 99 coins give page 3 if that offer is open
    // and active, else page 2 if its ad is active, else page 1 with the badge off.
    if (coins >= next->upgradeCost) {
        select(coin, "badge", 1);
        setPage(1);
    } else if (bCanThreeAdLvup && bLvupThreeAdAction) {
        setPage(3);
        if (!bIgnoreStaticsAd) mgrAdv::statisVideoShow(AD_LVUP_THREE);
    } else if (bLvupAdAction) {
        setPage(2);
        if (!bIgnoreStaticsAd) mgrAdv::statisVideoShow(AD_LVUP);
    } else {
        select(coin, "badge", 0);
        setPage(1);
    }
}

void CustomResearchNengLiProperty::markAdedLvupOnce(int32_t roleType, bool bThree) {
    if (roleType != currRoleType) return;
    // When the remote switch is not 1, a one-level upgrade leaves the flag as it was.
    if (bThree)
        bCanThreeAdLvup = false;
    else if (db::tez_db::b_open_three_ratio_reward == 1)
        bCanThreeAdLvup = true;
    // Passing false counts a video page that is chosen now as a newly shown offer.
    refreshBtn(false);
}

void CustomResearchNengLiProperty::on_click_buttonLvUp() {
    engine::Log::info("---> on_click_buttonLvUp");
    // Both flags are false because this is the coin upgrade. Without a callback the click does
    // nothing beyond the log line.
    if (lvupFunc) lvupFunc(currRoleType, false, false);
}

void CustomResearchNengLiProperty::on_click_buttonAd() {
    engine::Log::info("---> on_click_buttonAd");
    // The ad id is the one used for the activity check and the statistic, and the role type
    // travels as text.
    mgrAdv::dispatchAdv(AD_LVUP, std::to_string(currRoleType), false, false);
}

void CustomResearchNengLiProperty::on_click_buttonLvupAdThree() {
    engine::Log::info("---> on_click_buttonLvupAdThree");
    mgrAdv::dispatchAdv(AD_LVUP_THREE, std::to_string(currRoleType), false, false);
}
