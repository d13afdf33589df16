#pragma once
// The main ant's speed-up offer for a rewarded video.
// Declared ahead with its source for the HUD's buttons; its content comes with the
// dialog's own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelMainRoleSpeedUpDialog : public PanelBase {
public:
    std::string getSourceName() override { return "ui://speedall/PanelMainRoleSpeedUpDialog"; }

    EXPORT_NODES(PanelMainRoleSpeedUpDialog)
};
