#pragma once
// The game's own banner panel, which can draw a native advertisement. Declared here for
// the ad-point manager; its content comes later.
#include <optional>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/channel/AdvUserData.h"

class PanelLocalBanner : public PanelBase {
public:
    std::string getSourceName() override { return "ui://localAd/PanelLocalBanner"; }
    std::string PANEL_NAME() const override { return "PanelLocalBanner"; }

    // The native advertisement drawn now, if any.
    std::optional<AdvUserData> userData;
    int32_t fillEmptyCalls = 0;
    // Drops the drawn advertisement.
    void fillEmpty() {
        userData.reset();
        ++fillEmptyCalls;
    }

    EXPORT_NODES(PanelLocalBanner)
};
