#pragma once
// The HUD's quest strip ("ui://main/CustomOnceQuest", node "cc_customManQuest"): the
// current main quest's name, reward and progress, and the receive button. Its controller
// "c1" has one page per quest status (0 in progress, 1 reward ready, 2 collected). It
// redraws on "MSG_QUEST_STATUS_CHANGED" and "MSG_QUEST_PROGRESS_CHANGED" and every second
// of real time while it exists; with the reward ready the icon wiggles and the light
// pulses.
#include <memory>

#include "framework/core/Timer.h"
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class CustomOnceQuest : public CustomComponent {
public:
    static constexpr float ADAPT_INTERVAL = 1.0f;  // s of real time

    std::string getSourceName() override { return "ui://main/CustomOnceQuest"; }
    void onCreate() override;
    void dispose() override;

    void adaptQuest();
    void on_click_buttonReceive();

    engine::Ref<ui::Controller> stateCtrl;
    engine::Ref<ui::Image> imageLight;
    engine::Ref<ui::Image> imageIcon;
    engine::Ref<ui::TextField> labelQuestName;
    engine::Ref<ui::TextField> labelRewardCount;
    engine::Ref<ui::TextField> labelProgress;
    engine::Ref<ui::Loader> loaderRewardIcon;
    engine::Ref<ui::Group> groupContent;
    engine::Ref<ui::Button> buttonReceive;
    TimerPtr adaptTimer;

    EXPORT_NODES(CustomOnceQuest, EXPORT_NODE(cc, imageLight), EXPORT_NODE(cc, imageIcon),
                 EXPORT_NODE(cc, labelQuestName), EXPORT_NODE(cc, labelRewardCount), EXPORT_NODE(cc, labelProgress),
                 EXPORT_NODE(cc, loaderRewardIcon), EXPORT_NODE(cc, groupContent), EXPORT_CLICK(cc, buttonReceive))
};
