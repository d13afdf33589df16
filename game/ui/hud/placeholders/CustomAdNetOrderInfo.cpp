/*
 * Draws an order's rewards and steps into a fixed set of rows. setItemInfo does the whole redraw
 * and remembers its inputs; the change event registered in onCreate calls it again with the
 * order's current step map, or with the remembered one when the order is gone or has none.
 */
#include "game/ui/hud/placeholders/CustomAdNetOrderInfo.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/view/RegisterKez.h"
#include "game/state/mgrGame.h"

REGISTER_KEZ_CLASS(CustomAdNetOrderInfo);

void CustomAdNetOrderInfo::onCreate() {
    // Taken before setItemInfo changes the height. Each resize starts from this value, so repeated
    // redraws do not add up.
    originHeight = height();
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_AD_NET_ORDER_CHANGED, this, [this] {
        if (!currInfoDict) return;
        // The counts live in the order's own step map: read them there while the order exists.
        AdNetOrderScript* order = scriptOrder.get();
        const AdNetOrderStepMap* live = order ? order->getNeedItemInfo() : nullptr;
        // Passes a copy because setItemInfo assigns currInfoDict and scriptOrder before it has
        // finished reading the steps.
        setItemInfo(order, AdNetOrderStepMap(live ? *live : *currInfoDict));
    });
}

// Row k of the result holds the nodes numbered k + 1, so the drawing loop can treat the rows
// alike.
std::array<CustomAdNetOrderInfo::Slot, CustomAdNetOrderInfo::SLOT_COUNT> CustomAdNetOrderInfo::slots() const {
    return {{{groupCost01.get(), loaderCostIcon01.get(), labelCostCount01Now.get(), labelCostCount01.get(),
              imageCompleteFlag01.get()},
             {groupCost02.get(), loaderCostIcon02.get(), labelCostCount02Now.get(), labelCostCount02.get(),
              imageCompleteFlag02.get()},
             {groupCost03.get(), loaderCostIcon03.get(), labelCostCount03Now.get(), labelCostCount03.get(),
              imageCompleteFlag03.get()}}};
}

void CustomAdNetOrderInfo::setItemInfo(AdNetOrderScript* order, const AdNetOrderStepMap& steps) {
    scriptOrder = engine::Ref<AdNetOrderScript>(order);
    currInfoDict = steps;
    if (order && order->orderDataInfo) {
        if (labelRewardMoney) labelRewardMoney->setText(Tools::formatNumber(order->orderDataInfo->rewardMoney));
        if (labelRewardDiamond) labelRewardDiamond->setText(std::to_string(order->orderDataInfo->rewardDiamond));
    }
    // Two steps add 2 * 25 = 50 to the original height; an empty map returns the card to it.
    setSize(width(), originHeight + STEP_HEIGHT * static_cast<float>(steps.size()));
    const auto all = slots();
    // Steps fill the rows in the map's own order. With two steps, rows 0 and 1 are drawn and row 2
    // is only hidden, keeping its old content.
    auto step = steps.begin();
    for (size_t k = 0; k < all.size(); ++k) {
        const Slot& slot = all[k];
        const bool shown = step != steps.end();
        if (slot.group) slot.group->setVisible(shown);
        if (!shown) continue;
        const AdNetOrderStepInfo& s = step->second;
        // Advancing here leaves s valid, as it refers to the map element and not to the iterator.
        ++step;
        if (slot.icon) {
            const auto& icons = mgrGame::step2IconPathDict();
            auto it = icons.find(s.stepNo);
            const std::string url = it == icons.end() ? std::string() : it->second;
            // An unchanged icon is not set again, as a redraw often changes only the counts.
            if (slot.icon->url() != url) slot.icon->setUrl(url);
        }
        if (slot.now) slot.now->setText(std::to_string(s.currCount));
        if (slot.max) slot.max->setText("/" + std::to_string(s.maxCount));
        if (slot.done) slot.done->setVisible(s.currCount >= s.maxCount);
    }
}
