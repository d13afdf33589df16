#pragma once
// The settings dialog (music, sound, vibration, recording, gift code, advanced settings).
// Declared ahead with its source for the HUD's buttons; its content comes with the
// dialog's own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/GamePause.h"

class PanelSetting : public PanelBase {
public:
    std::string getSourceName() override { return "ui://setting/PanelSetting"; }
    std::string PANEL_NAME() const override { return "设置界面"; }
    // The dialog pauses the game from its load to its disposal.
    void onLoaded() override { pauseHold.take(); }
    void dispose() override {
        pauseHold.give();
        PanelBase::dispose();
    }

    GamePause::Hold pauseHold;

    EXPORT_NODES(PanelSetting)
};
