#pragma once
// The game's own banner panel, which can draw a native advertisement: a strip on layer
// FUNCTION that full-screen panels never hide, without mask or animation. Declared here
// for the ad-point manager; its content comes later.
#include <optional>
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/channel/AdvUserData.h"

class PanelLocalBanner : public PanelBase {
public:
    PanelLocalBanner() {
        bShowMask = false;
        panelLayer = PANEL_LAYER::FUNCTION;
        panelStyle = PANEL_STYLE::SPECIAL;
        bOpenAndCloseAnim = false;
    }
    std::string getSourceName() override { return "ui://channel/PanelLocalBanner"; }
    std::string PANEL_NAME() const override { return "PanelLocalBanner"; }

    // The ad point and the native advertisement drawn now, if any.
    std::string advName;
    std::optional<AdvUserData> userData;
    int32_t fillEmptyCalls = 0;
    // Drops the drawn advertisement.
    void fillEmpty() {
        userData.reset();
        ++fillEmptyCalls;
    }

    EXPORT_NODES(PanelLocalBanner)
};
