/*
 * Drives the common life of an offer dialog and leaves the decisions to virtual hooks. onLoaded()
 * calls the hooks in a fixed order, each able to rely on the steps before it, and ends by
 * listening for the video's success. Results reach the subclass through onOfferSuccess(), with
 * advId linking the statistic, the video and the success event.
 */
#include "game/ui/dialogs/OfferDialog.h"

#include <climits>

#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/mgrAdv.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Package.h"

void OfferDialog::onAddPreLoadRes(const TaskManager::Ptr& task) {
    PanelBase::onAddPreLoadRes(task);
    const std::string pkg = packageNameOf(getSourceName());
    if (!pkg.empty() && !ui::Packages::getByName(pkg)) task->addKevPackage("Assets/Game/kev/" + pkg + "/" + pkg);
}

void OfferDialog::onLoaded() {
    if (pausesGame) pauseHold.take();
    markOpened();
    // A refusal skips the page, the statistic, the listener and onOfferLoaded(). The pause and the
    // opened count have already happened by then; dispose() gives the pause back.
    if (!prepareOffer()) return;
    const int32_t p = choosePage();
    if (p >= 0) {
        if (ui::Controller* c = pages()) c->setSelectedIndex(p);
    }
    // Asked after the page is set, so an override can decide by page().
    if (offerShownAtLoad()) showOffer();
    if (listensForOffer()) {
        MavEventDispatcher::RegisterEvent<AdvUserData>(BASE_MSG::ADV_SHOW_SUC, this, [this](const AdvUserData& d) {
            if (isClosing() || !isOwnOffer(d.advName.value_or(""))) return;
            onOfferSuccess(d);
        });
    }
    onOfferLoaded();
}

void OfferDialog::dispose() {
    pauseHold.give();
    PanelBase::dispose();
}

ui::Controller* OfferDialog::pages() {
    ui::Component* root = resNode.get();
    return root ? root->getController("c1") : nullptr;
}

int32_t OfferDialog::page() {
    ui::Controller* c = pages();
    return c ? c->selectedIndex() : 0;
}

void OfferDialog::playVideo(const std::string& advName, const std::string& param) {
    if (isClosing()) {
        engine::Log::info("OfferDialog: " + advName + " not played: the dialog is closing");
        return;
    }
    mgrAdv::dispatchAdv(advName, param, false, false);
}

void OfferDialog::showOffer() {
    mgrAdv::statisVideoShow(advId);
    if (appliesOnlyAdSwitch) applyOnlyAdSwitch();
}

void OfferDialog::applyOnlyAdSwitch() {
    if (db::tez_db::b_only_show_ad_btn != 1) return;
    if (ui::Node* n = noThanksButton()) n->setVisible(false);
    if (ui::Node* n = plainCloseButton()) n->setVisible(true);
}

// Compares by division first, because a x b could overflow even 64 bits. For 100000 x 30000 the
// limit 2147483647 / 30000 is 71582, which 100000 exceeds, so the result is INT32_MAX. A negative
// product gets a limit one larger, so -65536 x 32768 still yields exactly INT32_MIN.
int32_t OfferDialog::saturatedProduct(int64_t a, int64_t b) {
    constexpr int64_t kMax = INT32_MAX;
    constexpr int64_t kMin = INT32_MIN;
    if (a != 0 && b != 0) {
        const bool negative = (a < 0) != (b < 0);
        const int64_t limit = negative ? -kMin : kMax;
        if ((a < 0 ? -a : a) > limit / (b < 0 ? -b : b)) return negative ? INT32_MIN : INT32_MAX;
    }
    const int64_t v = a * b;
    return static_cast<int32_t>(v > kMax ? kMax : (v < kMin ? kMin : v));
}

void OfferDialog::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    close(false);
}

void OfferDialog::on_click_buttonCloseAd() {
    engine::Log::info("---> on_click_buttonCloseAd");
    close(false);
}
