/*
 * Derives the dialog's page from two daily flags in mgrGame and pays out the reward once the visit
 * flag is set. The go button only starts the navigation; the page moves on when the launch-reward
 * event calls refreshUi. Collecting marks the day as taken, then passes the item to the popup,
 * whose callback adds it to the inventory.
 */
#include "game/ui/dialogs/PanelLaunchRewardDialog.h"
#include "framework/view/PanelRegistry.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "game/state/records/ItemInfo.h"
#include "game/ui/dialogs/PanelItemGet.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"

namespace {
enum Page { GO = 0, READY = 1, TAKEN = 2 };
}

void PanelLaunchRewardDialog::onLoaded() {
    refreshUi();
    MavEventDispatcher::RegisterEvent(BASE_MSG::SDK_LAUNCH_REWARD_RESULT, this, [this] { refreshUi(); });
}

int PanelLaunchRewardDialog::page() const {
    const auto* c = resNode ? resNode->getController("c1") : nullptr;
    return c ? c->selectedIndex() : -1;
}

void PanelLaunchRewardDialog::refreshUi() {
    const auto& info = mgrSdk::baseChannelInfo;
    const std::string gameName = info ? info->gameName.value_or("") : std::string();
    // Without a game name both labels keep the text they already have.
    if (!gameName.empty()) {
        if (auto* l = labelGameName.get()) l->setText(gameName);
        if (auto* l = labelClickTip.get()) l->setText("点击" + gameName);
    }
    int next = GO;
    // Taken is tested first, because the visit flag may still be set after the reward was
    // collected.
    if (mgrGame::isDailyReceivedNavigateLaunchReward()) next = TAKEN;
    else if (mgrGame::isDailyNavigateLaunchRewardScene()) next = READY;
    if (auto* c = resNode ? resNode->getController("c1") : nullptr) c->setSelectedIndex(next);
}

void PanelLaunchRewardDialog::on_click_buttonGo() {
    engine::Log::info("---> on_click_buttonGo");
    mgrSdk::navigateLaunchRewardScene();
}

void PanelLaunchRewardDialog::on_click_buttonReward() {
    engine::Log::info("---> on_click_buttonReward");
    // Only a reported visit not yet rewarded today grants.
    if (mgrGame::isDailyReceivedNavigateLaunchReward() || !mgrGame::isDailyNavigateLaunchRewardScene()) return;
    // The page and the daily flag change before the popup opens, so another tap stops at the check
    // above.
    if (auto* c = resNode ? resNode->getController("c1") : nullptr) c->setSelectedIndex(TAKEN);
    mgrGame::markDailyReceivedNavigateLaunchReward();
    ItemInfo reward;
    reward.itemId = rewardItemId;
    reward.count = rewardItemAmount;
    // Keeps the popup on its page without the doubling video, so the multiplier it passes back is
    // 1.
    reward.bAdMore = false;
    // Captures copies of the id and amount, since this dialog closes before the popup's button
    // runs the callback.
    reward.cb = [itemId = rewardItemId, amount = rewardItemAmount](int32_t multiple) {
        if (!mItem::Inst) {
            engine::Log::error("PanelLaunchRewardDialog: no inventory for the reward");
            return;
        }
        // Widened to 64 bits before multiplying, so the product cannot overflow 32 bits.
        mItem::Inst->addItem(itemId, static_cast<int64_t>(amount) * multiple, -1, 0, true);
    };
    Director::openPanelByWait<PanelItemGet>(std::any(std::move(reward)));
    close(false);
}

void PanelLaunchRewardDialog::on_click_buttonBack() {
    engine::Log::info("---> on_click_buttonBack");
    close(false);
}

REGISTER_PANEL(PanelLaunchRewardDialog);
