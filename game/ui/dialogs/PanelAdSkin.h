#pragma once
// The skin offer dialog, opened with an AdSkinContext by the skin spot of the map
// (adSkinTriggerAreaScript), which paused the stage for it. Declared ahead with its source
// and settings; the offer itself and its resume on disposal come with the dialogs' own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/AdSkinContext.h"

class PanelAdSkin : public PanelBase {
public:
    PanelAdSkin() {
        panelLayer = PANEL_LAYER::UI_TOP;
        panelStyle = PANEL_STYLE::DIALOG;
    }
    std::string getSourceName() override { return "ui://skin/PanelAdSkin"; }
    std::string PANEL_NAME() const override { return "广告获得皮肤弹窗"; }

    EXPORT_NODES(PanelAdSkin)
};
