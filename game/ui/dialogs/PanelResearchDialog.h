#pragma once
// The research dialog: skins, abilities and research steps in tabs.
// Declared ahead with its source for the HUD's buttons; its content comes with the
// dialog's own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelResearchDialog : public PanelBase {
public:
    std::string getSourceName() override { return "ui://research/PanelResearchDialog"; }

    EXPORT_NODES(PanelResearchDialog)
};
