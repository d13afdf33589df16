#pragma once
// One goal row of the invitation dialog ("ui://channel/CustomInviteRewardItem"): the
// reward of an invite_reward_db row, the player's progress toward its inviteCount and the
// button to take it. "c1": 0 below the goal, 1 goal met and not taken, 2 taken.
#include <cstdint>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class CustomInviteRewardItem : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://channel/CustomInviteRewardItem"; }
    void onCreate() override;

    // Fills the row of that invite_reward_db id (a missing row or item row is logged).
    void setData(int32_t inviteId);

    void on_click_buttonReceive();
    void on_click_buttonReceiveOk();
    void on_click_buttonInvite();

    int32_t inviteId = 0;
    ui::Controller* stateCtrl = nullptr;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::TextField> labelRewardCount;
    engine::Ref<ui::TextField> labelName;
    engine::Ref<ui::TextField> labelDesc;
    engine::Ref<ui::TextField> labelProgress;
    engine::Ref<ui::Button> buttonReceive;
    engine::Ref<ui::Button> buttonReceiveOk;

    EXPORT_NODES(CustomInviteRewardItem, EXPORT_NODE(cc, loaderIcon), EXPORT_NODE(cc, labelRewardCount),
                 EXPORT_NODE(cc, labelName), EXPORT_NODE(cc, labelDesc), EXPORT_NODE(cc, labelProgress),
                 EXPORT_CLICK(cc, buttonReceive), EXPORT_CLICK(cc, buttonReceiveOk))
};
