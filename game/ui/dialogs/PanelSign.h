#pragma once
// The seven-day sign-in dialog, opened with a PanelSignContext or with none.
// Declared ahead with its source for the HUD's buttons; its content comes with the
// dialog's own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/PanelSignContext.h"

class PanelSign : public PanelBase {
public:
    std::string getSourceName() override { return "ui://sign/PanelSign"; }
    std::string PANEL_NAME() const override { return "签到界面"; }

    EXPORT_NODES(PanelSign)
};
