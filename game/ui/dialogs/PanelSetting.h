#pragma once
// The settings dialog ("ui://setting/PanelSetting"), declared ahead: its nodes, switches,
// pause and refresh come with the settings issue. Here only what the HUD's settings button
// and the developer menu call: the class to open, and the hidden debug entry's action.
#include <string>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/GamePause.h"

class PanelSetting : public PanelBase {
public:
    PanelSetting() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://setting/PanelSetting"; }
    std::string PANEL_NAME() const override { return "设置界面"; }
    // The dialog pauses the game from its load to its disposal.
    void onLoaded() override { pauseHold.take(); }
    void dispose() override {
        pauseHold.give();
        PanelBase::dispose();
    }

    GamePause::Hold pauseHold;

    // The hidden debug entry: for a player on the tester white list it opens the debug
    // menu and closes the settings; otherwise, or without the developer tools, nothing.
    void onClickDebugNode();

    EXPORT_NODES(PanelSetting)
};
