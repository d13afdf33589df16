#pragma once
// The helper-ant support offer ("甲虫的援助界面"), opened with the reward (an ItemInfo of
// diamonds "1" or coins "2") as its context; it pauses the game. A needle swings over a half
// dial at 300 degrees per real second; the claim multiplies the count by the ratio under it
// (2 at the edges up to 5 in the middle) and adds a bonus of 100 % per earlier claim, at
// most 200 %. The first claim is free, later ones need the video "ad_grandfather", which
// carries the ratio shown at the tap. The reward goes to the reward queue.
#include <optional>

#include "game/state/records/ItemInfo.h"
#include "game/ui/dialogs/OfferDialog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"

class PanelAntSupportDialog : public OfferDialog {
public:
    static constexpr float NEEDLE_SPEED = 300;  // degrees per second
    static constexpr float NEEDLE_MAX_STEP = 0.3f;
    static constexpr float NEEDLE_INTERVAL = 0.016f;

    PanelAntSupportDialog();
    std::string getSourceName() override { return "ui://supoort/PanelAntSupportDialog"; }
    std::string PANEL_NAME() const override { return "甲虫的援助界面"; }
    void onPrepareData() override;

    // The ratio under a needle at |angle| degrees.
    static int32_t ratioAt(float absDegrees);
    // ceil(min(n x 100, 200) / 100 x count), the bonus after n claims.
    static int64_t bonusOf(int32_t claims, int32_t count);
    // One needle step on the wall clock's milliseconds.
    void needleStep();
    // Queues bonus + m x count of the item and counts the claim; closes.
    void doReward(int32_t m);

    void on_click_buttonFree();
    void on_click_buttonSpeedUpAd();

    float currRot = 0;
    float rotFlag = 1;
    int32_t currRatio = 2;
    std::optional<ItemInfo> contextInfo;
    bool bPause = false;
    int32_t defaultAppendPercent = 100;
    int32_t maxAppendPercent = 200;
    int64_t lastMs = 0;
    int32_t watchRatio = 0;  // the ratio shown at the watch tap
    engine::Ref<ui::Image> graphPoint;
    engine::Ref<ui::Button> buttonSpeedUpAd;
    engine::Ref<ui::Button> buttonFree;
    engine::Ref<ui::TextField> labelNextAppendPercent;
    engine::Ref<ui::TextField> labelCount;
    engine::Ref<ui::TextField> labelNextAddCount;
    engine::Ref<ui::Loader> loaderIcon;

    EXPORT_NODES(PanelAntSupportDialog, EXPORT_NODE(cc, graphPoint), EXPORT_CLICK(cc, buttonCloseAd),
                 EXPORT_CLICK(cc, buttonSpeedUpAd), EXPORT_CLICK(cc, buttonClose), EXPORT_CLICK(cc, buttonFree),
                 EXPORT_NODE(cc, labelNextAppendPercent), EXPORT_NODE(cc, labelCount),
                 EXPORT_NODE(cc, labelNextAddCount), EXPORT_NODE(cc, loaderIcon))

protected:
    void markOpened() override;
    bool prepareOffer() override;
    bool offerShownAtLoad() override { return false; }
    void onOfferLoaded() override;
    void onOfferSuccess(const AdvUserData& data) override;

private:
    bool claimed_ = false;
};
