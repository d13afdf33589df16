/*
 * Writes the coin amount, a countdown and a summary of carried foods into one bar. Item changes
 * drive fillData, the per-frame update drives the countdown, and the food summary comes from a
 * list handed in by a caller. The coin amount and the infinite-energy text share labelCurrEnergy,
 * so whichever was written last is what shows.
 */
#include "game/ui/hud/CustomEnergyBar.h"

#include <algorithm>
#include <utility>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/Format.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Tools.h"
#include "framework/view/RegisterKez.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/world/places/carryFoodObjectScript.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"

REGISTER_KEZ_CLASS(CustomEnergyBar);

namespace {
constexpr int kFoodSlots = 4;
}  // namespace

void CustomEnergyBar::onCreate() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::ITEM_CHANGE, this, [this] { fillData(); });
    if (ui::TextField* t = labelRemainTime.get()) t->setText("");
    fillData();
}

void CustomEnergyBar::dispose() {
    removeAllEffects();
    CustomComponent::dispose();
}

void CustomEnergyBar::fillData(int32_t) {
    const int64_t coins = mItem::Inst ? mItem::Inst->getItemAmount(ITEM_ID::COIN, false) : 0;
    if (ui::TextField* l = labelCurrEnergy.get()) l->setText(std::to_string(coins));
}

// Without labelRemainTime neither label is touched here. While the infinite period runs, each
// update writes over the coin amount that fillData put in labelCurrEnergy.
void CustomEnergyBar::onUpdate() {
    CustomComponent::onUpdate();
    ui::TextField* remain = labelRemainTime.get();
    if (!remain) return;
    if (!mgrGame::isEnergyInfiniteValiding()) {
        remain->setText("");
        return;
    }
    const int64_t end = mgrGame::getEnergyInfiniteStartTime() + INFINITE_SECONDS;
    // The clamp keeps a passed end from giving negative parts; with 3725 s left the parts are 1, 2
    // and 5, shown as 01:02:05.
    const int64_t s = std::max<int64_t>(0, end - Tools::nowSecond());
    remain->setText(Format::format("{0:00}:{1:00}:{2:00}", s / 3600, (s % 3600) / 60, s % 60));
    if (ui::TextField* l = labelCurrEnergy.get()) l->setText("无限体力");
}

void CustomEnergyBar::onMsgMainRoleCarryedListChange(const std::vector<engine::GameObject*>& carried) {
    // A linear search is enough to merge repeats: ids 7, 3, 7 give (7, 2) and (3, 1), so the
    // controller goes to 2, slot 1 shows 2 and slot 2 shows 1.
    std::vector<std::pair<int32_t, int32_t>> counts;  // food id, count; in order of first appearance
    for (engine::GameObject* go : carried) {
        const carryFoodObjectScript* food = go ? go->getComponent<carryFoodObjectScript>() : nullptr;
        if (!food) continue;
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == food->foodId; });
        if (it == counts.end())
            counts.emplace_back(food->foodId, 1);
        else
            ++it->second;
    }
    if (ui::Controller* c = getControllerAt(0)) c->setSelectedIndex(static_cast<int>(counts.size()));
    // Ids past the fourth still count toward the controller's index but get no label or icon.
    const int shown = std::min(static_cast<int>(counts.size()), kFoodSlots);
    for (int k = 1; k <= shown; ++k) {
        const auto& [id, count] = counts[static_cast<size_t>(k - 1)];
        if (ui::Node* label = getChild("CC_labelFoodCount" + std::to_string(k))) label->setText(std::to_string(count));
        if (auto* icon = dynamic_cast<ui::Loader*>(getChild("CC_loaderFoodIcon" + std::to_string(k)))) {
            const db_d::food_db* row = db::get_food_db(std::to_string(id));
            icon->setUrl(row && row->icon ? *row->icon : std::string());
        }
    }
}
