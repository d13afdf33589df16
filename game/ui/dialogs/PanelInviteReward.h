#pragma once
// The invitation rewards list.
// Declared ahead with its source for the HUD's buttons; its content comes with the
// dialog's own work.
#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"

class PanelInviteReward : public PanelBase {
public:
    std::string getSourceName() override { return "ui://channel/PanelInviteReward"; }
    std::string PANEL_NAME() const override { return "邀请有礼"; }

    EXPORT_NODES(PanelInviteReward)
};
