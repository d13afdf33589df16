/*
 * Adds only a source URL and a panel name to PanelBase, exports no nodes and overrides no loading
 * step.
 */
#pragma once
// A shell panel ("ui://base/PanelWarpWithWhite") that nothing opens.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelWarpWithWhite : public PanelBase {
public:
    std::string getSourceName() override { return "ui://base/PanelWarpWithWhite"; }
    std::string PANEL_NAME() const override { return "无效界面"; }

    EXPORT_NODES(PanelWarpWithWhite)
};
