#pragma once
// The game's own interstitial panel for a native advertisement, opened with a
// NativeAdvLoadedData context. Declared here for the ad-point manager; its content comes later.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelLocalInterstitial : public PanelBase {
public:
    std::string getSourceName() override { return "ui://localAd/PanelLocalInterstitial"; }
    std::string PANEL_NAME() const override { return "PanelLocalInterstitial"; }

    EXPORT_NODES(PanelLocalInterstitial)
};
