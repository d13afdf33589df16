#pragma once
// The shark-skin dress offer, earned by watching videos.
// Declared ahead with its source for the HUD's buttons; its content comes with the
// dialog's own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelSkinNaiKe : public PanelBase {
public:
    std::string getSourceName() override { return "ui://itemGot/PanelSkinNaiKe"; }
    std::string PANEL_NAME() const override { return "耐克鲨鱼皮肤"; }

    EXPORT_NODES(PanelSkinNaiKe)
};
