#pragma once
// The game's own interstitial panel for a native advertisement, opened with a
// NativeAdvLoadedData context on layer FUNCTION, animated, never hidden by full-screen
// panels. Declared here for the ad-point manager; its content comes later.
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelLocalInterstitial : public PanelBase {
public:
    PanelLocalInterstitial() {
        panelLayer = PANEL_LAYER::FUNCTION;
        panelStyle = PANEL_STYLE::SPECIAL;
        bOpenAndCloseAnim = true;
    }
    std::string getSourceName() override { return "ui://channel/PanelLocalInterstitial"; }
    std::string PANEL_NAME() const override { return "PanelLocalInterstitial"; }

    EXPORT_NODES(PanelLocalInterstitial)
};
