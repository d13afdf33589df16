#pragma once
// The research tab's tree, one layer per row. A row holds up to three entries (inner
// items), the lines that join them ("itemLine1" to "itemLine3": 1 when the entry is
// researched) and the counts "currItemCount" / "nextItemCount" (entries - 1; the top row,
// without a next layer, shows 3). An entry shows its type's icon, its progress within the
// type, "c2" 1 at the type's last entry, "c1" 1 while selected, and is greyed while its
// layer lies ahead. Entries follow the selection and completion events unless told to
// ignore them (the dialog's stand-alone entry).
#include <string>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"

class CustomResearchTabResearchListItemInnerItem : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://research/CustomResearchTabResearchListItemInnerItem"; }
    void onCreate() override;

    void setResearch(const std::string& researchId, bool bIgnoreMsg);
    void on_click_buttonEvent();

    std::string currResearchId;
    bool bIgnoreMsg = false;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::ProgressBar> progressBar;
    engine::Ref<ui::Button> buttonEvent;
    engine::Ref<ui::TextField> labelProgress;

    EXPORT_NODES(CustomResearchTabResearchListItemInnerItem, EXPORT_NODE(cc, loaderIcon),
                 EXPORT_NODE(cc, progressBar), EXPORT_CLICK(cc, buttonEvent), EXPORT_NODE(cc, labelProgress))
};

class CustomResearchTabResearchListItem : public CustomComponent {
public:
    std::string getSourceName() override { return "ui://research/CustomResearchTabResearchListItem"; }

    void setLayerIndex(int32_t layer);

    engine::Ref<CustomResearchTabResearchListItemInnerItem> customItem1;
    engine::Ref<CustomResearchTabResearchListItemInnerItem> customItem2;
    engine::Ref<CustomResearchTabResearchListItemInnerItem> customItem3;

    EXPORT_NODES(CustomResearchTabResearchListItem, EXPORT_NODE(cc, customItem1), EXPORT_NODE(cc, customItem2),
                 EXPORT_NODE(cc, customItem3))
};
