#pragma once
// The dress reward popup, opened like PanelItemGet with an ItemInfo context; its collect
// button calls the context's callback with 1. Declared here for the reward queue; its
// content and buttons come later.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/state/records/ItemInfo.h"

class PanelSkinGet : public PanelBase {
public:
    std::string getSourceName() override { return "ui://itemGot/PanelSkinGet"; }
    std::string PANEL_NAME() const override { return "PanelSkinGet"; }

    EXPORT_NODES(PanelSkinGet)
};
