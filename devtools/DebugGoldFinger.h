#pragma once
// The floating debug button ("ui://debug/DebugGoldFinger"): dragged with the finger; a tap
// shorter than 0.2 s of real time opens the debug menu (one instance). Real time, so it
// also works while a dialog holds the game at time scale 0.
#include <string>

#include "devtools/DebugBase.h"
#include "framework/view/ExportNodes.h"
#include "platform/engine/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/TimerService.h"

class DebugGoldFinger : public DebugBase {
public:
    static constexpr double kTapTime = 0.2;

    DebugGoldFinger() {
        bResetRootNode = false;
        bShowMask = false;
    }
    std::string getSourceName() override { return "ui://debug/DebugGoldFinger"; }
    std::string PANEL_NAME() const override { return "DebugGoldFinger"; }
    void onLoaded() override;
    void dispose() override;
    // Follows the pointer while the button is held.
    void updatePos();
    void on_click_buttonOpen();

    double startClickTime = 0;  // real time of the last touch begin
    engine::Vector3 offset;     // where in the panel the finger grabbed it
    engine::Ref<ui::Button> buttonOpen;

    EXPORT_NODES(DebugGoldFinger, EXPORT_CLICK(cc, buttonOpen))

private:
    void stopFollowing();
    ui::TimerService::Handle follow_ = 0;
};
