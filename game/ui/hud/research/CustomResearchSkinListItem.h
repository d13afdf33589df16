#pragma once
// One skin of the research dialog's skins list: quality ("c1"), owned ("c2"), worn ("c3"),
// selected ("c4"), no bonus ("c5"), speed bonus ("c6"), how it is got ("c7"), its icon,
// its bonus text and its price in skin tickets (item "5"). A tap selects it (and wears it
// when owned); the buy button buys it with tickets and queues its reward popup.
#include <string>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "framework/view/ScaleButton.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class CustomResearchSkinListItem : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://research/CustomResearchSkinListItem"; }

    void setSkinId(const std::string& skinId, const std::string& selectSkinId);
    void on_click_buttonEvent();
    void on_click_buttonBuy();

    std::string skinId;
    engine::Ref<ui::TextField> labelProperty;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ScaleButton> buttonEvent;
    engine::Ref<ui::Button> buttonBuy;

    EXPORT_NODES(CustomResearchSkinListItem, EXPORT_NODE(cc, labelProperty), EXPORT_NODE(cc, loaderIcon),
                 EXPORT_CLICK(cc, buttonEvent), EXPORT_CLICK(cc, buttonBuy))
};
