/*
 * Answers a tap on the vehicle offer: it requests the stage pause first and then opens the ad
 * panel for the vehicle held at that moment.
 */
#include "game/ui/hud/placeholders/CustomAdDriveTipBar.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/RegisterKez.h"
#include "game/ui/dialogs/PanelAdDrive.h"
#include "platform/engine/Log.h"

REGISTER_KEZ_CLASS(CustomAdDriveTipBar);

void CustomAdDriveTipBar::on_click_buttonEvent() {
    engine::Log::info("---> on_click_buttonEvent");
    adDriveScript* drive = scriptAdDrive.get();
    if (!drive) {
        engine::Log::warning("CustomAdDriveTipBar: no vehicle to offer");
        return;
    }
    // Read before the dispatch, so the later steps do not need the vehicle any more.
    const int32_t driveId = drive->driveId;
    MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_PAUSE_STAGE, std::string(PAUSE_REASON));
    AdDriveContext ctx;
    ctx.driveId = std::to_string(driveId);
    // The bar takes no action of its own on the panel's result.
    ctx.callback = [](bool) {};
    Director::openPanelByWait<PanelAdDrive>(ctx);
}
