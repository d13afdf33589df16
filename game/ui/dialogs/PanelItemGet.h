#pragma once
// The item-got dialog ("物品获得") of the reward queue, opened through the Director's wait
// path with an ItemInfo context. Page 1 of "c1" (when the context offers it) shows the
// doubling video ("ad_item_got_addition"); after its success the label shows twice the
// count and the video button hides. Collect passes the multiplier (2 after the video,
// else 1) to the context's callback and closes; the queue adds the items. Without a
// context it shows the package's defaults and only closes.
#include <optional>

#include "game/state/records/ItemInfo.h"
#include "game/ui/dialogs/OfferDialog.h"
#include "platform/ui/Group.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class PanelItemGet : public OfferDialog {
public:
    static constexpr int32_t AD_COUNT_RATIO = 2;

    PanelItemGet();
    std::string getSourceName() override { return "ui://itemGot/PanelItemGet"; }
    std::string PANEL_NAME() const override { return "物品获得"; }
    void onPrepareData() override;
    void onAddPreLoadRes(const TaskManager::Ptr& task) override;

    void on_click_buttonReward();
    void on_click_buttonRewardAd();

    std::optional<ItemInfo> info;
    bool bAded = false;
    engine::Ref<ui::Loader> imageIcon;
    engine::Ref<ui::TextField> labelAmount;
    engine::Ref<ui::Button> buttonReward;
    engine::Ref<ui::Button> buttonRewardAd;
    engine::Ref<ui::Group> groupBtn;

    EXPORT_NODES(PanelItemGet, EXPORT_NODE(cc, imageIcon), EXPORT_NODE(cc, labelAmount),
                 EXPORT_CLICK(cc, buttonReward), EXPORT_CLICK(cc, buttonRewardAd), EXPORT_NODE(cc, groupBtn))

protected:
    bool prepareOffer() override;
    int32_t choosePage() override;
    bool offerShownAtLoad() override { return listensForOffer(); }
    bool listensForOffer() override;
    void onOfferSuccess(const AdvUserData& data) override;

private:
    bool collected_ = false;
};
