#pragma once
// The seven-day sign-in dialog, opened through the Director's panel queue (with a
// PanelSignContext from the HUD's start-up chain, without one from the hub). Declared
// ahead with its source, its settings and the context's callback at disposal; the day
// cells, the rewards and the video offers come with the dialogs' own work.
#include <optional>

#include "framework/view/ExportNodes.h"
#include "framework/view/PanelBase.h"
#include "game/ui/dialogs/DisposeCallbackContext.h"
#include "game/ui/dialogs/GamePause.h"
#include "game/ui/dialogs/PanelSignContext.h"

class PanelSign : public PanelBase {
public:
    PanelSign() { bOpenAndCloseAnim = true; }
    std::string getSourceName() override { return "ui://sign/PanelSign"; }
    std::string PANEL_NAME() const override { return "签到界面"; }
    void onPrepareData() override { readDialogContext(context, ctx); }
    // The dialog pauses the game from its load to its disposal.
    void onLoaded() override { pauseHold.take(); }
    void dispose() override {
        auto cb = takeDisposeCallback(ctx);
        pauseHold.give();
        PanelBase::dispose();
        if (cb) cb();
    }

    std::optional<PanelSignContext> ctx;
    GamePause::Hold pauseHold;

    EXPORT_NODES(PanelSign)
};
