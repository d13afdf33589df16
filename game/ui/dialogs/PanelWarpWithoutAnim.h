/*
 * Differs from a bare PanelBase only in its source URL and panel name; the node export list is
 * empty.
 */
#pragma once
// A shell panel ("ui://base/PanelWarpWithoutAnim") that nothing opens.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelWarpWithoutAnim : public PanelBase {
public:
    std::string getSourceName() override { return "ui://base/PanelWarpWithoutAnim"; }
    std::string PANEL_NAME() const override { return "无效界面"; }

    EXPORT_NODES(PanelWarpWithoutAnim)
};
