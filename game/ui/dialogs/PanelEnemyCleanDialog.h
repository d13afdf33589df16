#pragma once
// The enemy-cleared banner, opened through the Director's panel queue without context.
// Declared ahead with its source; the ribbon, the level number and the completion event
// come with the dialogs' own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelEnemyCleanDialog : public PanelBase {
public:
    std::string getSourceName() override { return "ui://main/PanelEnemyCleanDialog"; }

    EXPORT_NODES(PanelEnemyCleanDialog)
};
