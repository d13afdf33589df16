#pragma once
// The shark-skin offer ("耐克鲨鱼皮肤"), pausing the game: skin "305" for as many videos of
// "ad_skin_naike_get" as its row's adCount, counted in the game record. The watch button
// reads "领取(w/n)"; each success counts one and the dialog stays open; once w reaches n,
// page "c2" = 1 offers the reward button, which owns and wears the skin and closes.
#include <optional>

#include "game/state/records/ItemInfo.h"
#include "game/ui/dialogs/OfferDialog.h"
#include "game/ui/dialogs/UiModelHolder.h"
#include "platform/ui/Graph.h"
#include "platform/ui/TextField.h"

class PanelSkinNaiKe : public OfferDialog {
public:
    static constexpr const char* SKIN_ID = "305";

    PanelSkinNaiKe();
    std::string getSourceName() override { return "ui://itemGot/PanelSkinNaiKe"; }
    std::string PANEL_NAME() const override { return "耐克鲨鱼皮肤"; }
    void onPrepareData() override;
    void onAddPreLoadRes(const TaskManager::Ptr& task) override;

    // "c2" and the watch button's title from the videos watched and needed.
    void refresh();
    // Page "c2" (0 collecting, 1 reward ready).
    int32_t rewardPage();

    void on_click_buttonAd();
    void on_click_buttonReward();

    ItemInfo info;
    engine::Ref<ui::TextField> labelAmount;
    engine::Ref<ui::TextField> labelName;
    engine::Ref<ui::Graph> graphHolder;
    engine::Ref<ui::Button> buttonAd;
    engine::Ref<ui::Button> buttonReward;
    UiModelHolder model;

    EXPORT_NODES(PanelSkinNaiKe, EXPORT_NODE(cc, labelAmount), EXPORT_NODE(cc, labelName), EXPORT_NODE(cc, graphHolder),
                 EXPORT_CLICK(cc, buttonCloseAd), EXPORT_CLICK(cc, buttonAd), EXPORT_CLICK(cc, buttonReward),
                 EXPORT_CLICK(cc, buttonClose))

protected:
    void onOfferLoaded() override;
    void onOfferSuccess(const AdvUserData& data) override;
};
