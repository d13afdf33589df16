#pragma once
// The offline-reward dialog ("离线奖励弹窗"), opened through the Director's panel queue with
// a PanelOfflineRewardContext by the HUD's start-up chain; it pauses the game. At load it
// takes the current map's pending reward and clears it (it can be taken only once); collect
// queues the coins on the reward queue, the video ("ad_offline_reward_more") three times
// the coins. Without a pending reward it closes at once. The context's callback runs at
// disposal.
#include <optional>

#include "game/ui/dialogs/DisposeCallbackContext.h"
#include "game/ui/dialogs/OfferDialog.h"
#include "game/ui/dialogs/PanelOfflineRewardContext.h"
#include "platform/ui/TextField.h"

namespace ui {
class Component;
}

class PanelOfflineReward : public OfferDialog {
public:
    static constexpr int32_t AD_REWARD_RATIO = 3;

    PanelOfflineReward();
    std::string getSourceName() override { return "ui://offlineReward/PanelOfflineReward"; }
    std::string PANEL_NAME() const override { return "离线奖励弹窗"; }
    void onPrepareData() override { readDialogContext(context, ctx); }
    void onWeight() override;
    void dispose() override;

    void on_click_buttonReward();
    void on_click_buttonRewardAd();
    // Bound to no node.
    void on_click_button_close();
    void on_click_buttonUpTime();

    std::optional<PanelOfflineRewardContext> ctx;
    int32_t normalRewardCount = 0;
    int32_t adRewardCount = 0;
    engine::Ref<ui::TextField> labelGoneTime;
    engine::Ref<ui::TextField> labelMoneyAmount;
    engine::Ref<ui::TextField> labelMoneyAmountAd;
    engine::Ref<ui::Button> buttonReward;
    engine::Ref<ui::Button> buttonRewardAd;
    engine::Ref<ui::Component> componentTitleBar;

    EXPORT_NODES(PanelOfflineReward, EXPORT_NODE(cc, labelGoneTime), EXPORT_NODE(cc, labelMoneyAmount),
                 EXPORT_NODE(cc, labelMoneyAmountAd), EXPORT_CLICK(cc, buttonReward), EXPORT_CLICK(cc, buttonRewardAd),
                 EXPORT_NODE(cc, componentTitleBar))

protected:
    bool prepareOffer() override;
    void onOfferSuccess(const AdvUserData& data) override;

private:
    // Queues the coins once and closes.
    void takeReward(int32_t count);
};
