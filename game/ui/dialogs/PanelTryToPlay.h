#pragma once
// The rewarded game-jump list of the channel.
// Declared ahead with its source for the HUD's buttons; its content comes with the
// dialog's own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelTryToPlay : public PanelBase {
public:
    std::string getSourceName() override { return "ui://channel/PanelTryToPlay"; }
    std::string PANEL_NAME() const override { return "有奖互推"; }

    EXPORT_NODES(PanelTryToPlay)
};
