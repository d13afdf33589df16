#pragma once
// The skin reward popup ("皮肤获得") of the reward queue, opened through the Director's wait
// path with an ItemInfo context whose itemId is a skin: the skin's bonus on its page, its
// model, the sound "10227". Collect passes 1 to the context's callback and closes.
#include <optional>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/state/records/ItemInfo.h"
#include "game/ui/dialogs/UiModelHolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graph.h"
#include "platform/ui/TextField.h"

class PanelSkinGet : public PanelBase {
public:
    PanelSkinGet();
    std::string getSourceName() override { return "ui://itemGot/PanelSkinGet"; }
    std::string PANEL_NAME() const override { return "皮肤获得"; }
    void onPrepareData() override;
    void onAddPreLoadRes(const TaskManager::Ptr& task) override;
    void onLoaded() override;

    void on_click_buttonReward();

    std::optional<ItemInfo> info;
    engine::Ref<ui::TextField> labelAmount;
    engine::Ref<ui::Button> buttonReward;
    engine::Ref<ui::Graph> graphHolder;
    UiModelHolder model;

    EXPORT_NODES(PanelSkinGet, EXPORT_NODE(cc, labelAmount), EXPORT_CLICK(cc, buttonReward), EXPORT_NODE(cc, graphHolder))

private:
    bool collected_ = false;
};
