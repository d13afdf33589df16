#pragma once
// The super-revival / super-evolution ad offer, opened through the Director's panel
// queue with a PanelSuperRevivalDialogContext. Declared ahead with its source; its pages
// and the ad flow come with the dialogs' own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/PanelSuperRevivalDialogContext.h"

class PanelSuperRevivalDialog : public PanelBase {
public:
    std::string getSourceName() override { return "ui://main/PanelSuperRevivalDialog"; }

    EXPORT_NODES(PanelSuperRevivalDialog)
};
