#pragma once
// The main-screen tip bar of the vehicle offer ("ui://main/CustomAdDriveTipBar"). A tap
// while it holds the ad vehicle pauses the stage ("MSG_PAUSE_STAGE" with
// "ad_drive_trigger", at the next pump) and opens PanelAdDrive through the Director's
// waiting open for that vehicle. Without a vehicle the tap only logs.
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "game/world/actors/adDriveScript.h"

class CustomAdDriveTipBar : public CustomComponent {
public:
    static constexpr const char* PAUSE_REASON = "ad_drive_trigger";

    std::string getSourceName() override { return "ui://main/CustomAdDriveTipBar"; }
    void setAdDriveScript(adDriveScript* script) { scriptAdDrive = engine::Ref<adDriveScript>(script); }
    void on_click_buttonEvent();

    engine::Ref<adDriveScript> scriptAdDrive;
    engine::Ref<ui::Button> buttonEvent;

    EXPORT_NODES(CustomAdDriveTipBar, EXPORT_CLICK(cc, buttonEvent))
};
