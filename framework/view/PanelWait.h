#pragma once
// The waiting overlay the Director shows while a wait reason is held: layer TOP, no mask,
// no open/close animation; its opener hears of its creation 0.3 s after it is built.
// Declared here for the Director; the rest comes later.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelWait : public PanelBase {
public:
    static constexpr float kCreateDelay = 0.3f;

    PanelWait() {
        bShowMask = false;
        bOpenAndCloseAnim = false;
        panelLayer = PANEL_LAYER::TOP;
        panelStyle = PANEL_STYLE::DIALOG;
    }
    std::string getSourceName() override { return "ui://load/PanelWait"; }
    std::string PANEL_NAME() const override { return "loading"; }
    void CustomDely(std::function<void()> callback) override { Timer::callLater(kCreateDelay, std::move(callback), this); }

    EXPORT_NODES(PanelWait)
};
