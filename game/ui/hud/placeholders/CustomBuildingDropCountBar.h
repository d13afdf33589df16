#pragma once
// The building count bar ("ui://main/CustomBuildingDropCountBar"): remembers the drop and
// carry areas the main ant stands in (once every stage guide is complete) and shows a
// food's icon and "count/max". Nothing shows it: it only ever shrinks away (0.2 s) when an
// area is left.
#include "framework/core/Timer.h"
#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "game/state/records/StateRecords.h"
#include "game/world/places/baseCarryAreaScript.h"
#include "game/world/places/baseDropAreaScript.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class CustomBuildingDropCountBar : public CustomComponent {
public:
    static constexpr float SCALE_TIME = 0.2f;

    std::string getSourceName() override { return "ui://main/CustomBuildingDropCountBar"; }
    void onCreate() override;
    void setFoodInfo(const DropCountBarFoodInfo* info);
    void cleanShow();
    void onEnterArea() {}
    void onExitArea(int32_t buildingId);

    engine::Ref<baseDropAreaScript> enteredDropAreaScript;
    engine::Ref<baseCarryAreaScript> enteredCarryAreaScript;
    TimerPtr syncBuildingAreaTipBarTimer;
    bool bShow = false;
    engine::Ref<ui::Loader> loaderIcon;
    engine::Ref<ui::TextField> labelAmount;

    EXPORT_NODES(CustomBuildingDropCountBar, EXPORT_NODE(cc, loaderIcon), EXPORT_NODE(CC, labelAmount))

private:
    void stopSyncTimer();
};
