#pragma once
// The offline-reward dialog, opened through the Director's panel queue with a
// PanelOfflineRewardContext by the HUD's start-up chain. Declared ahead with its source,
// its settings and the context's callback at disposal; the coins, the video offer and the
// pause come with the dialogs' own work.
#include <optional>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/DisposeCallbackContext.h"
#include "game/ui/dialogs/PanelOfflineRewardContext.h"

class PanelOfflineReward : public PanelBase {
public:
    PanelOfflineReward() {
        bOpenAndCloseAnim = true;
        panelLayer = PANEL_LAYER::UI_TOP;
        panelStyle = PANEL_STYLE::DIALOG;
    }
    std::string getSourceName() override { return "ui://offlineReward/PanelOfflineReward"; }
    std::string PANEL_NAME() const override { return "离线奖励弹窗"; }
    void onPrepareData() override { readDialogContext(context, ctx); }
    void dispose() override {
        auto cb = takeDisposeCallback(ctx);
        PanelBase::dispose();
        if (cb) cb();
    }

    std::optional<PanelOfflineRewardContext> ctx;

    EXPORT_NODES(PanelOfflineReward)
};
