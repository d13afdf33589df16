#pragma once
// The invitation rewards list ("邀请有礼"): one CustomInviteRewardItem per
// invite_reward_db row, sorted by the row id read as a number. Opening asks the channel
// for the count of successful invitations; its result and every taken reward refill the
// list (the invitation manager has taken the new count by then).
#include <string>
#include <vector>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"

class PanelInviteReward : public PanelBase {
public:
    std::string getSourceName() override { return "ui://channel/PanelInviteReward"; }
    std::string PANEL_NAME() const override { return "邀请有礼"; }
    void onLoaded() override;

    // Refills the list from the table.
    void fillData();
    // The ids of invite_reward_db in list order (ids that are no number are logged and left out).
    static std::vector<int32_t> sortedIds();

    void on_click_buttonBack();

    engine::Ref<ui::List> listItems;
    engine::Ref<ui::Button> buttonBack;

    EXPORT_NODES(PanelInviteReward, EXPORT_NODE(cc, listItems), EXPORT_CLICK(cc, buttonBack))
};
