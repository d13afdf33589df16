/*
 * Draws one invitation goal and passes its buttons' clicks on to the managers. onCreate has to run
 * before setData, since it looks up the stateCtrl that setData switches. The id stored by setData
 * is what on_click_buttonReceive later sends as text. No click handler redraws the row itself, so
 * a changed state needs another setData.
 */
#include "game/ui/hud/CustomInviteRewardItem.h"

#include <string>

#include "framework/config/db.h"
#include "framework/view/RegisterKez.h"
#include "game/channel/mgrSdk.h"
#include "game/state/ManagerBase.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrInviteReward.h"
#include "platform/engine/Log.h"

REGISTER_KEZ_CLASS(CustomInviteRewardItem);

void CustomInviteRewardItem::onCreate() { stateCtrl = getController("c1"); }

void CustomInviteRewardItem::setData(int32_t id) {
    // Stored before the lookup, so a missing row still changes the id while the texts stay as they
    // were.
    inviteId = id;
    const std::string key = std::to_string(id);
    const auto* row = db::get_invite_reward_db_map() ? db::get_invite_reward_db(key) : nullptr;
    if (!row) {
        ManagerLog::missingRow("invite_reward_db", key);
        return;
    }
    const std::string itemId = row->rewardItemId.value_or("");
    const auto* item = db::get_item_db_map() ? db::get_item_db(itemId) : nullptr;
    // Without an item row only the icon is skipped; the count, name and progress are still filled.
    if (!item) ManagerLog::missingRow("item_db", itemId);
    if (auto* l = loaderIcon.get(); l && item) l->setUrl(item->icon.value_or(""));
    if (auto* l = labelRewardCount.get()) l->setText(std::to_string(row->rewardCount));
    if (auto* l = labelName.get()) l->setText("邀请" + std::to_string(row->inviteCount) + "名新玩家");
    const int32_t invited = mgrInviteReward::getInvitedSucCount();
    if (auto* l = labelProgress.get())
        l->setText("完成度（" + std::to_string(invited) + "/" + std::to_string(row->inviteCount) + "）");
    int page = 0;
    // With an inviteCount of 5, 3 invited gives page 0, and 5 gives page 1 until the reward is
    // received, then page 2.
    if (invited >= row->inviteCount) page = mgrInviteReward::isReceivedReward(key) ? 2 : 1;
    if (stateCtrl) stateCtrl->setSelectedIndex(page);
}

void CustomInviteRewardItem::on_click_buttonReceive() {
    engine::Log::info("---> on_click_buttonReceive");
    mgrInviteReward::receiveReward(std::to_string(inviteId));
}

void CustomInviteRewardItem::on_click_buttonReceiveOk() {
    engine::Log::info("---> on_click_buttonReceiveOk");
    mgrAlert::alertText("已领取~");
}

void CustomInviteRewardItem::on_click_buttonInvite() {
    engine::Log::info("---> on_click_buttonInvite");
    mgrSdk::share("none");
}
