/*
 * Registers the title bar's class and, on creation, gives the three mode-switch events empty
 * handlers with this bar as their target.
 */
#include "game/ui/hud/CustomTitleBar.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"

REGISTER_KEZ_CLASS(CustomTitleBar);

void CustomTitleBar::onCreate() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_SWAP_MODE_TO_STAGE, this, [] {});
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_SWAP_MODE_TO_TOWN, this, [] {});
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_SWAP_MODE_TO_FARM, this, [] {});
}
