#pragma once
// The helper-ant support offer, opened with the reward (an ItemInfo) as its context.
// Declared ahead with its source for the HUD's buttons; its content comes with the
// dialog's own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelAntSupportDialog : public PanelBase {
public:
    std::string getSourceName() override { return "ui://supoort/PanelAntSupportDialog"; }

    EXPORT_NODES(PanelAntSupportDialog)
};
