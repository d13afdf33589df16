#pragma once
// Views that build themselves when constructed (create without a callback; ready at once
// when their package is loaded): the catch-doll cell, the chat line, the food step bar and
// the bamboo cell. Their setters do nothing before the view has loaded.
#include <cstdint>
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/ViewBase.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class ViewCatchDoll : public ViewBase {
public:
    ViewCatchDoll() { create(nullptr); }
    std::string getSourceName() override { return "ui://catchDollGame/ViewCatchDoll"; }
    // Shows the doll's catch_doll_db icon and takes the loader's size.
    void setData(const std::string& id);
    const std::string& getDollId() const { return dollId; }

    std::string dollId;
    engine::Ref<ui::Loader> loaderIcon;

    EXPORT_NODES(ViewCatchDoll, EXPORT_NODE(cc, loaderIcon))
};

class ViewManagerEventChatItem : public ViewBase {
public:
    ViewManagerEventChatItem() { create(nullptr); }
    std::string getSourceName() override { return "ui://managerEvent/ViewManagerEventChatItem"; }
    void onCreate() override;
    // Right side: page 1 with the right label and head; left side: page 0 with the left ones.
    void setData(bool bRight, const std::string& content, const std::string& roleId);

    engine::Ref<ui::Controller> stateCtrl;
    engine::Ref<ui::Loader> loaderLeftHead;
    engine::Ref<ui::Loader> loaderRightHead;
    engine::Ref<ui::TextField> labelLeftConent;
    engine::Ref<ui::TextField> labelRightConent;

    EXPORT_NODES(ViewManagerEventChatItem, EXPORT_NODE(cc, loaderLeftHead), EXPORT_NODE(cc, loaderRightHead),
                 EXPORT_NODE(cc, labelLeftConent), EXPORT_NODE(cc, labelRightConent))
};

class ViewStepFoodFlyBar : public ViewBase {
public:
    static constexpr int32_t FIRST_STEP = 3;

    ViewStepFoodFlyBar() { create(nullptr); }
    std::string getSourceName() override { return "ui://base/ViewStepFoodFlyBar"; }
    void onCreate() override;
    // "c1" = mapIdx, "c2" = foodStep - 3; the amount is shown when it is 0 or more.
    void setData(int32_t mapIdx, int32_t foodStep, int32_t amount);
    void showAni();
    void hideAni() {}

    engine::Ref<ui::Controller> mapCtrl;
    engine::Ref<ui::Controller> stepFoodCtrl;
    int32_t mapIdx = 0;
    int32_t foodStep = 0;
    engine::Ref<ui::Image> nodeIconStep3;
    engine::Ref<ui::Image> nodeIconStep4;
    engine::Ref<ui::Image> nodeIconStep5;
    engine::Ref<ui::TextField> labelCurrGold;

    EXPORT_NODES(ViewStepFoodFlyBar, EXPORT_NODE(CC, nodeIconStep3), EXPORT_NODE(CC, nodeIconStep4),
                 EXPORT_NODE(CC, nodeIconStep5), EXPORT_NODE(CC, labelCurrGold))
};

class ViewTimberBamboo : public ViewBase {
public:
    ViewTimberBamboo() { create(nullptr); }
    std::string getSourceName() override { return "ui://timberGame/ViewTimberBamboo"; }
    void onCreate() override;
    void setData(int32_t state, int32_t lvType);
    // The selected page of "c1" (0 before loading).
    int32_t getTypeState() const { return stateCtrl ? stateCtrl->selectedIndex() : 0; }

    engine::Ref<ui::Controller> stateCtrl;
    engine::Ref<ui::Controller> lvTypeCtrl;

    EXPORT_NODES(ViewTimberBamboo)
};
