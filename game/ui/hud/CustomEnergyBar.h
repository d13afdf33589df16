#pragma once
// The energy bar ("ui://base/CustomEnergyBar"): shows the coin amount (item "2"), refreshed
// on every item change, a 24-hour infinite-energy countdown while one runs, and the
// carried-food summary when a caller hands it the carried list.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "platform/engine/Ref.h"
#include "platform/ui/TextField.h"

namespace engine {
class GameObject;
}

class CustomEnergyBar : public CustomComponent {
public:
    static constexpr int64_t INFINITE_SECONDS = 86400;

    std::string getSourceName() override { return "ui://base/CustomEnergyBar"; }
    void onCreate() override;
    void onUpdate() override;
    void dispose() override;
    // The argument is not used: shows the coin amount.
    void fillData(int32_t value = 0);
    // Counts the carried foods by id in order of first appearance: controller 0 = the
    // number of ids; "CC_labelFoodCount" + k and "CC_loaderFoodIcon" + k for the first four.
    void onMsgMainRoleCarryedListChange(const std::vector<engine::GameObject*>& carried);

    engine::Ref<ui::TextField> labelCurrEnergy;
    engine::Ref<ui::TextField> labelRemainTime;

    EXPORT_NODES(CustomEnergyBar, EXPORT_NODE(CC, labelCurrEnergy), EXPORT_NODE(CC, labelRemainTime))
};
