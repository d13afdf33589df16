#pragma once
// The super evolution offer ("超级进化"), pausing the game, opened through the Director's
// queue with a PanelSuperRevivalDialogContext. Page "c1" by the openings counted in item
// "554" (read before this opening adds 1): 1 the first opening ever, else 2 for a reminder,
// 3 from the HUD ("不了，谢谢" on the no-thanks button); the remote switch applies on pages 2
// and 3. The video "ad_main_role_super_evolution" or the free button earns it and closes;
// the close buttons close. The opener's callback gets whether it was earned, once, at
// disposal. The model holder is prepared but no model is requested.
#include <optional>

#include "game/ui/dialogs/OfferDialog.h"
#include "game/ui/dialogs/PanelSuperRevivalDialogContext.h"
#include "game/ui/dialogs/UiModelHolder.h"
#include "game/ui/hud/CustomTitleBar.h"
#include "platform/ui/Graph.h"

class PanelSuperRevivalDialog : public OfferDialog {
public:
    static constexpr float kModelScale = 6.0f;

    PanelSuperRevivalDialog();
    std::string getSourceName() override { return "ui://main/PanelSuperRevivalDialog"; }
    std::string PANEL_NAME() const override { return "超级进化"; }
    void onPrepareData() override;
    void dispose() override;

    // Places a loaded role model in the holder (scale 6).
    engine::GameObject* showRole(const std::shared_ptr<engine::PrefabAsset>& prefab);

    void on_click_buttonRewardAd();
    void on_click_buttonRewardAdAgain();
    void on_click_buttonFree();
    void on_click_buttonCloseAdAgain();

    std::optional<PanelSuperRevivalDialogContext> ctx;
    bool bAded = false;
    engine::Ref<ui::Graph> graphHolder;
    engine::Ref<ui::Button> buttonRewardAd;
    engine::Ref<CustomTitleBar> componentTitleBar;
    engine::Ref<ui::Button> buttonFree;
    engine::Ref<ui::Button> buttonCloseAdAgain;
    engine::Ref<ui::Button> buttonRewardAdAgain;
    UiModelHolder model;

    EXPORT_NODES(PanelSuperRevivalDialog, EXPORT_NODE(cc, graphHolder), EXPORT_CLICK(cc, buttonClose),
                 EXPORT_CLICK(cc, buttonCloseAd), EXPORT_CLICK(cc, buttonRewardAd), EXPORT_NODE(cc, componentTitleBar),
                 EXPORT_CLICK(cc, buttonFree), EXPORT_CLICK(cc, buttonCloseAdAgain),
                 EXPORT_CLICK(cc, buttonRewardAdAgain))

protected:
    void markOpened() override;
    int32_t choosePage() override;
    void onOfferLoaded() override;
    void onOfferSuccess(const AdvUserData& data) override;
    ui::Node* noThanksButton() override { return buttonCloseAdAgain.get(); }

private:
    int32_t openedBefore_ = 0;
    int32_t chosenPage_ = -1;  // the page set at load; -1 the package's
    bool reported_ = false;
};
