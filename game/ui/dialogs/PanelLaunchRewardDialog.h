#pragma once
// The launch-entry reward dialog: 10 diamonds for a visit through the launch entry.
// Declared ahead with its source for the HUD's buttons; its content comes with the
// dialog's own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelLaunchRewardDialog : public PanelBase {
public:
    std::string getSourceName() override { return "ui://toutiaoreward/PanelLaunchRewardDialog"; }
    std::string PANEL_NAME() const override { return "侧边栏界面"; }

    EXPORT_NODES(PanelLaunchRewardDialog)
};
