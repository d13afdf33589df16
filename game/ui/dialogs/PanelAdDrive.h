#pragma once
// The vehicle offer dialog, opened with an AdDriveContext by the vehicle's trigger area
// and by its tip bar (through the Director's waiting open). Declared ahead with its source
// and settings; the offer itself comes with the dialogs' own work.
#include <optional>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/AdDriveContext.h"

class PanelAdDrive : public PanelBase {
public:
    PanelAdDrive() {
        panelLayer = PANEL_LAYER::UI_TOP;
        panelStyle = PANEL_STYLE::DIALOG;
    }
    std::string getSourceName() override { return "ui://skin/PanelAdDrive"; }
    std::string PANEL_NAME() const override { return "广告获得交通工具弹窗"; }

    EXPORT_NODES(PanelAdDrive)
};
