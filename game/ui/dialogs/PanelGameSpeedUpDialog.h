#pragma once
// The game speed-up offer (free once, then for a rewarded video).
// Declared ahead with its source for the HUD's buttons; its content comes with the
// dialog's own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelGameSpeedUpDialog : public PanelBase {
public:
    std::string getSourceName() override { return "ui://speedall/PanelGameSpeedUpDialog"; }
    std::string PANEL_NAME() const override { return "游戏加速界面"; }

    EXPORT_NODES(PanelGameSpeedUpDialog)
};
