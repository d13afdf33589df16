#pragma once
// The item reward popup, opened through the Director's wait path with an ItemInfo context
// (item id, count, ad-multiplier offer, collect callback). Declared here for the reward
// queue; its content and buttons come later.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/state/records/ItemInfo.h"

class PanelItemGet : public PanelBase {
public:
    std::string getSourceName() override { return "ui://itemGot/PanelItemGet"; }
    std::string PANEL_NAME() const override { return "PanelItemGet"; }

    EXPORT_NODES(PanelItemGet)
};
