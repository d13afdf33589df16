#pragma once
// The construction countdown of a building ("ui://main/CustomMachineBuildingProgress",
// node "cc_customMachineBuildingProgress"). It grows (0.2 s) when the main ant enters the
// pay area of a building under construction ("MSG_ENTER_MACHINE_MONEY_UNLOCK_AREA", the
// building id as text) and shrinks away when the last such area is left or the shown
// construction has ended (checked every second of game time on the shared game timer
// loop). The bar shows min(100, (1 - left / buildCostTime) x 100); a building whose
// buildCostTime is 0 or less shows a full bar.
#include <cstdint>
#include <map>
#include <string>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/ui/Group.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"

class CustomMachineBuildingProgress : public CustomComponent {
public:
    static constexpr int64_t LOOP_MS = 1000;
    static constexpr float SCALE_TIME = 0.2f;

    std::string getSourceName() override { return "ui://main/CustomMachineBuildingProgress"; }
    void onCreate() override;
    void dispose() override;

    void setBuildingId(int32_t id);
    void startTimer();
    void stopTimer();
    void loopHandle(float dt);
    void clean();
    void on_click_buttonBuildingInfo();

    int32_t buildingId = 0;
    std::map<std::string, bool> enteredBuildingDcit;
    std::string currTimerUid;

    engine::Ref<ui::ProgressBar> progressBuildLeftTime;
    engine::Ref<ui::Button> buttonBuildingInfo;
    engine::Ref<ui::TextField> labelBuildLeftTime;
    engine::Ref<ui::Group> groupBuilding;

    EXPORT_NODES(CustomMachineBuildingProgress, EXPORT_NODE(cc, progressBuildLeftTime),
                 EXPORT_CLICK(cc, buttonBuildingInfo), EXPORT_NODE(cc, labelBuildLeftTime),
                 EXPORT_NODE(cc, groupBuilding))

private:
    void onEnter(const std::any& e);
    void onExit(const std::any& e);
    void exitArea(const std::string& id);
    // Seconds left of the construction of `id` (0 or less: none running).
    static int64_t leftSeconds(int32_t id);
    void showLeft(int32_t id, int64_t left);
    void scaleTo(float s);
};
