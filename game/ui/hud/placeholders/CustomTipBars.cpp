/*
 * Registers the tip bar components and defines their click handlers, nearly all generated by one
 * macro that logs the button's name. Registration and handlers are separate lists, so a new
 * component may need an entry in both.
 */
#include "game/ui/hud/placeholders/CustomTipBars.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "platform/engine/Log.h"

// Only the components the UI class registration names are built by the toolkit.
REGISTER_KEZ_CLASS(CustomAdGrandfatherTipBar);
REGISTER_KEZ_CLASS(CustomBuildingTipBar);
REGISTER_KEZ_CLASS(CustomFarmDiamondCollectBar);
REGISTER_KEZ_CLASS(CustomFarmPoolWaterBar);
REGISTER_KEZ_CLASS(CustomManagerEventTipBar);
REGISTER_KEZ_CLASS(CustomTownBuildingProgress);
REGISTER_KEZ_CLASS(CustomTownLoading);

// Pastes the button name into both the method name and the log text: buttonAdd gives
// on_click_buttonAdd, which logs "---> on_click_buttonAdd".
#define TIP_BAR_CLICK(Class, name) \
    void Class::on_click_##name() { engine::Log::info("---> on_click_" #name); }
TIP_BAR_CLICK(CustomAdGrandfatherTipBar, buttonEvent)
TIP_BAR_CLICK(CustomBoxBattleTipBar, buttonEvent)
TIP_BAR_CLICK(CustomFarmDiamondCollectBar, buttonEvent)
TIP_BAR_CLICK(CustomFarmPoolWaterBar, buttonEvent)
TIP_BAR_CLICK(CustomManagerEventTipBar, buttonEvent)
TIP_BAR_CLICK(CustomManagerHeartBarMain, buttonAdd)
TIP_BAR_CLICK(CustomTownBuildingProgress, buttonBuildingInfo)
TIP_BAR_CLICK(CustomTownBuildingProgress, buttonEvent)
#undef TIP_BAR_CLICK

void CustomBuildingTipBar::onCreate() {
    MavEventDispatcher::RegisterEvent(BASE_MSG::MSG_PANEL_BUILDING_DIALOG_CLOSED, this, [] {});
}

// Written out by hand because, unlike the macro's handlers, it has a second step after the log.
void CustomBuildingTipBar::on_click_buttonEvent() {
    engine::Log::info("---> on_click_buttonEvent");
    onClickBar();
}
