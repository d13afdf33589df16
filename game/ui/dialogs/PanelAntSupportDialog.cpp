/*
 * Runs a claim around a swinging needle. onOfferLoaded() starts a loop in which needleStep() moves
 * the needle and updates currRatio. The free button hands that ratio straight to doReward(); the
 * video button freezes the needle through bPause and sends the ratio with the video, and
 * onOfferSuccess() reads it back. The claim count held by mgrGame decides which button works and
 * how large the bonus is.
 */
#include "game/ui/dialogs/PanelAntSupportDialog.h"
#include "framework/view/PanelRegistry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "framework/config/db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/core/Timer.h"
#include "framework/core/Tools.h"
#include "game/channel/mgrAdv.h"
#include "game/state/constants/ITEM_ID.h"
#include "game/state/mItem.h"
#include "game/state/mgrBoxItem.h"
#include "game/state/mgrGame.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"

namespace {
// The whole string must be a number in range: "3" gives 3, while "3x", "" and a value beyond
// int32_t give nullopt.
std::optional<int32_t> parseInt(const std::string& s) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}
// The range matches what ratioAt() can return.
bool validRatio(int32_t r) { return r >= 2 && r <= 5; }
}  // namespace

PanelAntSupportDialog::PanelAntSupportDialog() {
    bOpenAndCloseAnim = true;
    panelLayer = PANEL_LAYER::UI;
    panelStyle = PANEL_STYLE::DIALOG;
    pausesGame = true;
    advId = "ad_grandfather";
}

void PanelAntSupportDialog::onPrepareData() {
    contextInfo.reset();
    if (const auto* c = std::any_cast<ItemInfo>(&context)) contextInfo = *c;
}

void PanelAntSupportDialog::markOpened() {
    if (mItem::Inst) mItem::Inst->setItem(ITEM_ID::HOLER_OPEN_ANT_SUPPORT_UI_COUNT, 1);
}

int32_t PanelAntSupportDialog::ratioAt(float a) {
    // The limits are inclusive and run from the edge inwards: 74 gives 2, 73 and 47 give 3, 46 and
    // 18 give 4, 17 gives 5.
    if (a >= 74) return 2;
    if (a >= 47) return 3;
    if (a >= 18) return 4;
    return 5;
}

int64_t PanelAntSupportDialog::bonusOf(int32_t claims, int32_t count) {
    // Widened before the multiplication so that a large claim count cannot overflow, and negative
    // counts are taken as 0. Three claims give 300, capped to 200, so a count of 50 earns a bonus
    // of 100.
    const int64_t percent = std::min<int64_t>(static_cast<int64_t>(std::max(claims, 0)) * 100, 200);
    return static_cast<int64_t>(std::ceil(static_cast<double>(percent) / 100.0 * count));
}

bool PanelAntSupportDialog::prepareOffer() {
    if (!contextInfo) {
        engine::Log::warning("PanelAntSupportDialog: opened without an ItemInfo; closing");
        close(true);
        return false;
    }
    const int32_t n = mgrGame::getAdedAntSupportCount();
    const int64_t bonusNow = bonusOf(n, contextInfo->count);
    // This is the percentage after one more claim, while bonusNow is what the present claim adds:
    // with n = 0 the label shows 100 %, from n = 1 on it shows 200 %.
    const int32_t nextPercent = std::min(defaultAppendPercent * (n + 1), maxAppendPercent);
    ui::Component* root = resNode.get();
    if (ui::Controller* c2 = root ? root->getController("c2") : nullptr) c2->setSelectedIndex(n > 0 ? 1 : 0);
    // Pages follow the item id less one: "1" selects page 0 and "2" page 1. An id that is no
    // number is treated as 1.
    if (ui::Controller* c1 = pages()) c1->setSelectedIndex(parseInt(contextInfo->itemId).value_or(1) - 1);
    const auto* row = db::get_item_db(contextInfo->itemId);
    if (!row) engine::Log::warning("PanelAntSupportDialog: no item_db row for item " + contextInfo->itemId);
    if (auto* l = loaderIcon.get(); l && row) l->setUrl(row->icon.value_or(""));
    if (auto* l = labelNextAddCount.get()) {
        l->setText("+" + std::to_string(bonusNow));
        l->setVisible(n > 0);
    }
    if (auto* l = labelNextAppendPercent.get()) l->setText("+" + std::to_string(nextPercent) + "%");
    // The first claim needs no video, so a video offer is counted as shown only from the second
    // on.
    if (n > 0) mgrAdv::statisVideoShow(advId);
    applyOnlyAdSwitch();
    return true;
}

void PanelAntSupportDialog::onOfferLoaded() {
    // Set before the loop starts; from its initial 0 the first step would measure a huge gap and
    // jump by the largest step.
    lastMs = Tools::nowMillisecond();
    Timer::callLoop(NEEDLE_INTERVAL, [this] { needleStep(); }, this);
    // A video that fails to show brings no success call, so the needle is released here. The name
    // test ignores failures of other offers.
    MavEventDispatcher::RegisterEvent<AdvUserData>(BASE_MSG::ADV_SHOW_FAIL, this, [this](const AdvUserData& d) {
        if (d.advName.value_or("") == advId) bPause = false;
    });
}

void PanelAntSupportDialog::needleStep() {
    ui::Image* needle = graphPoint.get();
    // A paused step leaves lastMs alone, so the first step afterwards sees the whole pause as its
    // gap; NEEDLE_MAX_STEP cuts that to 0.3 s, a swing of at most 90 degrees.
    if (!needle || bPause) return;
    const int64_t now = Tools::nowMillisecond();
    const float dt = std::min(NEEDLE_MAX_STEP, static_cast<float>(now - lastMs) / 1000.0f);
    // A gap of 16 ms moves the needle by 4.8 degrees; the clamp stops it at the end of the dial,
    // where the code below turns it round.
    currRot = std::clamp(currRot + dt * NEEDLE_SPEED * rotFlag, -90.0f, 90.0f);
    needle->setRotation(currRot);
    lastMs = now;
    currRatio = ratioAt(std::fabs(needle->rotation()));
    if (auto* l = labelCount.get(); l && contextInfo)
        l->setText("X" + std::to_string(saturatedProduct(currRatio, contextInfo->count)));
    if (rotFlag > 0 && needle->rotation() >= 90) {
        needle->setRotation(90);
        rotFlag = -1;
    } else if (rotFlag < 0 && needle->rotation() <= -90) {
        needle->setRotation(-90);
        rotFlag = 1;
    }
}

void PanelAntSupportDialog::doReward(int32_t m) {
    // claimed_ is never reset, so one dialog pays once, whichever path calls first.
    if (claimed_ || !contextInfo) return;
    claimed_ = true;
    const int32_t count = contextInfo->count;
    // With one earlier claim, a count of 100 and m = 3, the bonus is 100 and the amount 400.
    const int64_t bonus = bonusOf(mgrGame::getAdedAntSupportCount(), count);
    const int64_t amount = bonus + static_cast<int64_t>(saturatedProduct(m, count));
    const int32_t id = parseInt(contextInfo->itemId).value_or(0);
    mgrBoxItem::showItem(id, saturatedProduct(amount, 1), nullptr, true);
    // Raised only after the bonus was worked out; raised earlier, this claim would already earn
    // the next claim's bonus.
    mgrGame::addAdedAntSupportCount();
    close(false);
}

void PanelAntSupportDialog::on_click_buttonFree() {
    engine::Log::info("---> on_click_buttonFree");
    if (mgrGame::getAdedAntSupportCount() > 0) return;  // the free page only
    doReward(currRatio);
}

void PanelAntSupportDialog::on_click_buttonSpeedUpAd() {
    engine::Log::info("---> on_click_buttonSpeedUpAd");
    if (!contextInfo || mgrGame::getAdedAntSupportCount() == 0 || isClosing()) return;  // the video page only
    bPause = true;
    // Kept as a fallback in case the video's parameter comes back unusable.
    watchRatio = currRatio;
    playVideo(advId, std::to_string(currRatio));
}

void PanelAntSupportDialog::onOfferSuccess(const AdvUserData& data) {
    bPause = false;
    // The ratio is taken from the parameter, else from the tap, else from the needle. The last is
    // always within 2 to 5, since currRatio starts at 2 and is otherwise set by ratioAt().
    std::optional<int32_t> m = data.param ? parseInt(*data.param) : std::nullopt;
    if (!m || !validRatio(*m)) {
        const int32_t fallback = validRatio(watchRatio) ? watchRatio : currRatio;
        engine::Log::warning("PanelAntSupportDialog: video parameter '" + data.param.value_or("") +
                             "' is no ratio; using " + std::to_string(fallback));
        m = fallback;
    }
    doReward(*m);
}

REGISTER_PANEL(PanelAntSupportDialog);
