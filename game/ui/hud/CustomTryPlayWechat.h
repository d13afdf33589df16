#pragma once
// One game of the rewarded cross-promotion list ("ui://channel/CustomTryPlayWechat"): the
// game's icon, the count of its first reward and the reward group while the reward is not
// taken. An entry without a reward pair hides the group and shows no count (logged).
#include <cstdint>
#include <string>
#include <vector>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class CustomTryPlayWechat : public CustomComponent {
public:
    using Rewards = std::vector<std::vector<int32_t>>;

    std::string getSourceName() override { return "ui://channel/CustomTryPlayWechat"; }

    void setGameInfo(const std::string& url, const Rewards& rewards, bool bGeted);

    // The index of its entry, set by the list's renderer.
    int32_t dataIndex = 0;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::Image> loaderItemIcon;
    engine::Ref<ui::TextField> labelItemAmount;
    engine::Ref<ui::Group> groupReward;

    EXPORT_NODES(CustomTryPlayWechat, EXPORT_NODE(CC, loaderIcon), EXPORT_NODE(CC, loaderItemIcon),
                 EXPORT_NODE(CC, labelItemAmount), EXPORT_NODE(CC, groupReward))
};
