#pragma once
// The vehicle offer ("广告获得交通工具弹窗"), opened with an AdDriveContext by the vehicle's
// trigger area and its tip bar, which paused the stage (reason "ad_drive_trigger"). Page
// "c1" = 1 when the vehicle was on trial before. Free reports true to the callback (and the
// guide event "PanelAdDrive.buttonFree.clicked"), the video option false; the dialog plays
// no video itself. Back and no-thanks refuse: "MSG_REFUSED_AD_DRIVE", and a trial of the
// vehicle running now ends. At disposal, once stage guide 311 is done, the ant-support
// counter "551" is marked once; then the stage resumes.
#include <optional>

#include "game/ui/dialogs/AdDriveContext.h"
#include "game/ui/dialogs/OfferDialog.h"
#include "platform/ui/TextField.h"

class PanelAdDrive : public OfferDialog {
public:
    static constexpr const char* PAUSE_REASON = "ad_drive_trigger";
    static constexpr int32_t ANT_SUPPORT_GUIDE_ID = 311;

    PanelAdDrive();
    std::string getSourceName() override { return "ui://skin/PanelAdDrive"; }
    std::string PANEL_NAME() const override { return "广告获得交通工具弹窗"; }
    void onPrepareData() override;
    void dispose() override;

    // The context's driveId as a number; 0 when missing or unreadable.
    int32_t driveNumber() const;
    void refuse();

    void on_click_buttonFree();
    void on_click_buttonRewardAd();
    void on_click_buttonBack();
    void on_click_buttonCloseAd();

    std::optional<AdDriveContext> ctx;
    std::string driveId;
    engine::Ref<ui::Button> buttonFree;
    engine::Ref<ui::Button> buttonBack;
    engine::Ref<ui::Button> buttonRewardAd;
    engine::Ref<ui::TextField> labelRewardCount;
    engine::Ref<ui::TextField> labelTotalCount;
    engine::Ref<ui::TextField> labelTotalCount2;

    EXPORT_NODES(PanelAdDrive, EXPORT_CLICK(cc, buttonFree), EXPORT_CLICK(cc, buttonBack),
                 EXPORT_CLICK(cc, buttonCloseAd), EXPORT_CLICK(cc, buttonRewardAd), EXPORT_NODE(cc, labelRewardCount),
                 EXPORT_NODE(cc, labelTotalCount), EXPORT_NODE(cc, labelTotalCount2))

protected:
    int32_t choosePage() override;
    bool offerShownAtLoad() override { return false; }
    bool listensForOffer() override { return false; }
    void onOfferLoaded() override;
    void onOfferSuccess(const AdvUserData&) override {}
    ui::Node* plainCloseButton() override { return buttonBack.get(); }

private:
    // Reports the choice once and closes.
    void choose(bool bFree);
    bool answered_ = false;
};
