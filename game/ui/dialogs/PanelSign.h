#pragma once
// The seven-day sign-in dialog ("签到界面"), opened through the Director's panel queue
// (with a PanelSignContext from the HUD's start-up chain, without one from the hub). It
// pauses the game while open, marks item "553" when loaded, shows the seven day cells and
// one page of buttons for today (root controller "c1"):
//   0 sign (with the double-by-video offer), 1 next day by video, 2 done for today,
//   3 all days done, 4 today only by video;
// "c2" is 1 on page 0 when today's reward is a skin. Three ad points, each played with
// the current day as parameter and matched by name on "ADV_SHOW_SUC":
//   "ad_sign_reward" signs today and shows the reward twice (the video doubles the day),
//   "ad_sign_advance_reward" takes the next day now, "ad_sign_force_reward" signs a day
//   that only a video can take.
// Rewards go through the reward queue; once a day's popups are done a skin day's skin is
// given when not owned yet. At disposal: the pause ends, the context's callback runs and
// "MSG_PANEL_SIGN_CLOSED" is queued.
#include <cstdint>
#include <optional>
#include <string>

#include "game/ui/dialogs/DisposeCallbackContext.h"
#include "game/ui/dialogs/OfferDialog.h"
#include "game/ui/dialogs/PanelSignContext.h"

namespace ui {
class Component;
}

class PanelSign : public OfferDialog {
public:
    static constexpr int32_t DAY_CELLS = 7;
    static constexpr const char* AD_DOUBLE = "ad_sign_reward";
    static constexpr const char* AD_NEXT_DAY = "ad_sign_advance_reward";
    static constexpr const char* AD_FORCE = "ad_sign_force_reward";
    static constexpr const char* SKIN_PACKAGE = "Assets/Game/kev/skin/skin";

    // Pages of "c1".
    static constexpr int32_t PAGE_SIGN = 0;
    static constexpr int32_t PAGE_NEXT_DAY = 1;
    static constexpr int32_t PAGE_DONE_TODAY = 2;
    static constexpr int32_t PAGE_ALL_DONE = 3;
    static constexpr int32_t PAGE_VIDEO_ONLY = 4;

    PanelSign();
    std::string getSourceName() override { return "ui://sign/PanelSign"; }
    std::string PANEL_NAME() const override { return "签到界面"; }
    void onPrepareData() override { readDialogContext(context, ctx); }
    // The "skin" package joins the preload while it is not loaded; a skin package that
    // cannot be loaded is logged and the dialog opens without it.
    void onAddPreLoadRes(const TaskManager::Ptr& task) override;
    void onWeight() override;
    void dispose() override;

    // Tells the cells their days and chooses the pages (and their offer statistics).
    void fillData();
    // The page for today and whether today's skin shows ("c2").
    static int32_t pageForToday();
    // Gives day k's reward skin when the player does not own it yet.
    static void completeSign(int32_t day);

    void on_click_buttonSign();
    void on_click_buttonAdDouble();
    void on_click_buttonAdSignNextDay();
    void on_click_buttonAdForceReward();
    void on_click_buttonBack();

    std::optional<PanelSignContext> ctx;
    engine::Ref<ui::Button> buttonAdSignNextDay;
    engine::Ref<ui::Button> buttonAdForceReward;
    engine::Ref<ui::Button> buttonSign;
    engine::Ref<ui::Button> buttonAdDouble;
    engine::Ref<ui::Button> buttonBack;
    engine::Ref<ui::Component> componentTitleBar;

    EXPORT_NODES(PanelSign, EXPORT_CLICK(CC, buttonAdSignNextDay), EXPORT_CLICK(CC, buttonAdForceReward),
                 EXPORT_CLICK(CC, buttonSign), EXPORT_CLICK(CC, buttonAdDouble), EXPORT_CLICK(cc, buttonBack),
                 EXPORT_NODE(cc, componentTitleBar))

protected:
    void markOpened() override;
    bool prepareOffer() override;
    bool listensForOffer() override { return false; }
    void onOfferLoaded() override;
    void onOfferSuccess(const AdvUserData& data) override;

private:
    static std::string dayText();
};
