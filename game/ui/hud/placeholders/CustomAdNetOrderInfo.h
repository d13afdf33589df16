/*
 * Declares a card that keeps what it was last given, so an event can redraw it without the
 * caller's help. onCreate must run before setItemInfo, because the card's height is computed from
 * the one recorded there. Both the caller and the event go through setItemInfo, which reaches the
 * row nodes by way of slots().
 */
#pragma once
// The order card ("ui://main/CustomAdNetOrderInfo"): an AdNetOrderScript order's coin and
// diamond rewards and up to three of its steps (icon, "count" and "/max", a done flag at
// count >= max), 25 higher per step. It redraws on "MSG_AD_NET_ORDER_CHANGED" once a step
// map has been given.
#include <array>
#include <optional>

#include "framework/view/CustomComponent.h"
#include "framework/view/ExportNodes.h"
#include "game/world/places/AdNetOrderScript.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class CustomAdNetOrderInfo : public CustomComponent {
public:
    static constexpr float STEP_HEIGHT = 25;
    // Must agree with the numbered node sets below and the rows listed in slots(); another row
    // needs all three extended.
    static constexpr int SLOT_COUNT = 3;

    std::string getSourceName() override { return "ui://main/CustomAdNetOrderInfo"; }
    void onCreate() override;
    // A null order, or one without orderDataInfo, leaves the reward labels as they were while the
    // steps are still drawn.
    void setItemInfo(AdNetOrderScript* order, const AdNetOrderStepMap& steps);

    // Only a starting value: onCreate replaces it with the component's real height.
    float originHeight = 999;
    engine::Ref<AdNetOrderScript> scriptOrder;
    // Empty until the first setItemInfo, which is how the event handler knows there is nothing to
    // redraw yet. Later it is the fallback when the order offers no map.
    std::optional<AdNetOrderStepMap> currInfoDict;

    engine::Ref<ui::Image> imageCompleteFlag01, imageCompleteFlag02, imageCompleteFlag03;
    engine::Ref<ui::TextField> labelCostCount01Now, labelCostCount01, labelCostCount02Now, labelCostCount02,
        labelCostCount03Now, labelCostCount03;
    engine::Ref<ui::RichTextField> labelRewardMoney, labelRewardDiamond;
    engine::Ref<ui::Loader> loaderCostIcon01, loaderCostIcon02, loaderCostIcon03;
    engine::Ref<ui::Group> groupCost01, groupCost02, groupCost03;

    EXPORT_NODES(CustomAdNetOrderInfo, EXPORT_NODE(cc, imageCompleteFlag01), EXPORT_NODE(cc, imageCompleteFlag02),
                 EXPORT_NODE(cc, imageCompleteFlag03), EXPORT_NODE(cc, labelCostCount01Now),
                 EXPORT_NODE(cc, labelCostCount01), EXPORT_NODE(cc, labelCostCount02Now),
                 EXPORT_NODE(cc, labelCostCount02), EXPORT_NODE(cc, labelCostCount03Now),
                 EXPORT_NODE(cc, labelCostCount03), EXPORT_NODE(cc, labelRewardMoney),
                 EXPORT_NODE(cc, labelRewardDiamond), EXPORT_NODE(cc, loaderCostIcon01),
                 EXPORT_NODE(cc, loaderCostIcon02), EXPORT_NODE(cc, loaderCostIcon03), EXPORT_NODE(cc, groupCost01),
                 EXPORT_NODE(cc, groupCost02), EXPORT_NODE(cc, groupCost03))

private:
    // One row's nodes as plain pointers, taken afresh from the Refs for each redraw and not kept
    // afterwards. An entry may be null, so each is tested before use.
    struct Slot {
        ui::Group* group;
        ui::Loader* icon;
        ui::TextField* now;
        ui::TextField* max;
        ui::Image* done;
    };
    std::array<Slot, SLOT_COUNT> slots() const;
};
