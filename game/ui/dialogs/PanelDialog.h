#pragma once
// The yes/no dialog, opened through the Director with a DialogContext. Declared ahead
// with its source and constructor; its content and buttons come with the dialogs' own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/DialogContext.h"

class PanelDialog : public PanelBase {
public:
    PanelDialog() {
        bOpenAndCloseAnim = true;
        panelLayer = PANEL_LAYER::UI_TOP;
    }
    std::string getSourceName() override { return "ui://main/PanelDialog"; }
    std::string PANEL_NAME() const override { return "通用提示窗"; }

    EXPORT_NODES(PanelDialog)
};
