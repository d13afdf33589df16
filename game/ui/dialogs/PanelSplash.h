#pragma once
// A shell panel ("ui://load/PanelSplash", style FULL, no animation) that nothing opens; it
// listens to three notices and does nothing with them.
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelSplash : public PanelBase {
public:
    PanelSplash() {
        panelStyle = PANEL_STYLE::FULL;
        bOpenAndCloseAnim = false;
    }
    std::string getSourceName() override { return "ui://load/PanelSplash"; }
    std::string PANEL_NAME() const override { return "新主界面"; }
    void onLoaded() override {
        for (const char* id : {"ADV_SHOW_SUC", "SDK_GET_SHORTCUT_STATE_SUC", "SDK_INSTALL_SHORTCUT_SUC"})
            MavEventDispatcher::RegisterEvent(id, this, [] {});
    }
    void updateButtonState() {}

    EXPORT_NODES(PanelSplash)
};
