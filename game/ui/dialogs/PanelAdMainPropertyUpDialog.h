#pragma once
// The ad offer of one main-ant property level, opened through the Director's panel queue
// with a PanelAdMainPropertyUpDialogContext. Declared ahead with its source; its content
// and the ad flow come with the dialogs' own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/PanelAdMainPropertyUpDialogContext.h"

class PanelAdMainPropertyUpDialog : public PanelBase {
public:
    std::string getSourceName() override { return "ui://main/PanelAdMainPropertyUpDialog"; }

    EXPORT_NODES(PanelAdMainPropertyUpDialog)
};
