#pragma once
// The main ant's speed-up offer, queued through the Director's panel queue the first time its feature room can
// be dug. Declared ahead with its source; its pages come with the dialogs' own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelMainRoleSpeedUpDialog : public PanelBase {
public:
    std::string getSourceName() override { return "ui://speedall/PanelMainRoleSpeedUpDialog"; }

    EXPORT_NODES(PanelMainRoleSpeedUpDialog)
};
