/*
 * Keeps the dialog's page, labels and time bars in line with mgrGame. refresh() redraws them all
 * after loading and after each speed-up, while a one-second loop calls refreshProgress() alone for
 * the time left. The free button and a finished video both end in gameSpeedUpOnce() followed by
 * refresh().
 */
#include "game/ui/dialogs/PanelGameSpeedUpDialog.h"
#include "framework/view/PanelRegistry.h"

#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrGame.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"

namespace {
// "免费{0}分钟": minutes in the general format (120 s gives 2, 90 s gives 1.5).
std::string freeTitle(int32_t seconds) {
    // The format keeps six significant digits, so 100 s gives 1.66667, and the buffer holds any
    // such result.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(static_cast<float>(seconds) / 60.0f));
    return std::string("免费") + buf + "分钟";
}
}  // namespace

PanelGameSpeedUpDialog::PanelGameSpeedUpDialog() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI;
    panelStyle = PANEL_STYLE::DIALOG;
    pausesGame = true;
    advId = "ad_game_speed_up";
}

void PanelGameSpeedUpDialog::markOpened() {
    if (mItem::Inst) mItem::Inst->setItem(ITEM_ID::HOLER_OPEN_MAKE_SPEED_UI_COUNT, 1);
}

void PanelGameSpeedUpDialog::onOfferLoaded() {
    // Filled before refresh(), which already draws the bars. A missing bar stays in the list as
    // null to keep the positions, and refreshProgress() tests for it.
    listTag = {progressBar1.get(), progressBar2.get(), progressBar3.get(), progressBar4.get(), progressBar5.get()};
    refresh();
    Timer::callLoop(1.0f, [this] { refreshProgress(); }, this);
}

void PanelGameSpeedUpDialog::refresh() {
    // The page depends on the history count, not on the daily count shown in the label.
    const bool paid = mgrGame::getHistorySpeedUpCount() > 0;
    if (ui::Controller* c = pages()) c->setSelectedIndex(paid ? 1 : 0);
    if (paid) showOffer();
    if (auto* b = buttonFree.get()) b->setTitle(freeTitle(mgrGame::getGameSpeedUpTime()));
    if (auto* l = labelSpeededCount.get())
        l->setText(std::to_string(mgrGame::getDailySpeedUpCount()) + "/" + std::to_string(DAILY_MAX));
    // The title changes once the daily count has reached 4.
    if (mgrGame::getDailySpeedUpCount() > 3) {
        if (auto* b = buttonSpeedUpAd.get()) b->setTitle("加速12小时");
    }
    refreshProgress();
}

void PanelGameSpeedUpDialog::refreshProgress() {
    int32_t c = mItem::Inst ? mItem::Inst->getItemAmount(ITEM_ID::GAME_SPEED_UP_ADED_COUNT) : 0;
    size_t filled = 0;
    if (c > 0) {
        // Taken with the full count, before c is capped to the number of bars; beyond the cap each
        // bar stands for a larger share of the total.
        const int32_t total = mgrGame::getGameSpeedUpTotalTimeByCount(c);
        int32_t left = mgrGame::getGameSpeedUpLeftTime();
        if (c >= BAR_COUNT) c = BAR_COUNT;
        if (auto* l = labelLastTime.get()) l->setText(Tools::formatTime(left, false));
        // With c = 2, a total of 7200 s and 5400 s left, each bar stands for 3600 s: the first
        // shows 100, the second 50 and the rest 0.
        const int32_t per = total / c;
        // Without the test on per, a share rounded down to 0 would never reduce left and every bar
        // would be shown full.
        while (left >= 1 && filled < listTag.size() && per > 0) {
            if (ui::ProgressBar* bar = listTag[filled])
                bar->setValue(left < per ? static_cast<double>(left) / per * 100 : 100);
            left -= per;
            ++filled;
        }
    }
    // Empties the bars past the last filled one, which may still show a value from an earlier
    // call; with no speed-up counted, that is the whole list.
    for (size_t i = filled; i < listTag.size(); ++i)
        if (listTag[i]) listTag[i]->setValue(0);
}

void PanelGameSpeedUpDialog::on_click_buttonFree() {
    engine::Log::info("---> on_click_buttonFree");
    // Keeps a tap on any page but the free one from granting a speed-up without a video.
    if (page() != 0) return;
    mgrGame::gameSpeedUpOnce();
    refresh();
}

void PanelGameSpeedUpDialog::on_click_buttonSpeedUpAd() {
    engine::Log::info("---> on_click_buttonSpeedUpAd");
    if (page() == 1) watch();
}

void PanelGameSpeedUpDialog::onOfferSuccess(const AdvUserData&) {
    mgrGame::gameSpeedUpOnce();
    refresh();
}

REGISTER_PANEL(PanelGameSpeedUpDialog);
