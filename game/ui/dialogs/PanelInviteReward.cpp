/*
 * Lists the invitation rewards in numeric id order and rebuilds the whole list whenever the share
 * count or a reward changes. Both events lead to fillData, which takes fresh ids from sortedIds
 * and hands them to the item renderer.
 */
#include "game/ui/dialogs/PanelInviteReward.h"
#include "framework/view/PanelRegistry.h"

#include <algorithm>
#include <charconv>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/mgrSdk.h"
#include "game/ui/hud/CustomInviteRewardItem.h"
#include "platform/engine/Log.h"

void PanelInviteReward::onLoaded() {
    fillData();
    // Registered before queryShare, so even an immediate answer is heard; the fill above shows the
    // list without waiting for it.
    MavEventDispatcher::RegisterEvent(BASE_MSG::SDK_QUERY_SHARE_RESULT, this, [this] { fillData(); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_RECEIVE_INVITE_REWARD_SUC, this, [this] { fillData(); });
    mgrSdk::queryShare();
}

std::vector<int32_t> PanelInviteReward::sortedIds() {
    std::vector<int32_t> ids;
    const auto* rows = db::get_invite_reward_db_map();
    if (!rows) return ids;
    for (const auto& [key, row] : *rows) {
        const std::string id = row.id.value_or(key);
        int32_t value = 0;
        auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
        // The whole text must be a number: "12a" parses as 12 but stops early, so it is rejected.
        if (ec != std::errc() || end != id.data() + id.size()) {
            engine::Log::warning("PanelInviteReward: invite_reward_db id is no number: " + id);
            continue;
        }
        ids.push_back(value);
    }
    // Sorted as numbers, so 2 comes before 10.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void PanelInviteReward::fillData() {
    ui::List* list = listItems.get();
    if (!list) return;
    const std::vector<int32_t> ids = sortedIds();
    list->removeChildrenToPool();
    // The ids are captured by value because the renderer outlives this call.
    list->itemRenderer = [ids](int index, ui::Node* item) {
        auto* cell = dynamic_cast<CustomInviteRewardItem*>(item);
        if (!cell || index < 0 || index >= static_cast<int>(ids.size())) return;
        cell->setData(ids[static_cast<size_t>(index)]);
    };
    list->setNumItems(static_cast<int>(ids.size()));
}

void PanelInviteReward::on_click_buttonBack() {
    engine::Log::info("---> on_click_buttonBack");
    close(false);
}

REGISTER_PANEL(PanelInviteReward);
