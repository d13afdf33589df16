#include "game/ui/dialogs/OfferDialog.h"

#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/mgrAdv.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"

void OfferDialog::onLoaded() {
    if (pausesGame) pauseHold.take();
    markOpened();
    const int32_t p = choosePage();
    if (p >= 0) {
        if (ui::Controller* c = pages()) c->setSelectedIndex(p);
    }
    if (offerShownAtLoad()) showOffer();
    MavEventDispatcher::RegisterEvent<AdvUserData>(BASE_MSG::ADV_SHOW_SUC, this, [this](const AdvUserData& d) {
        if (d.advName.value_or("") != advId) return;
        onOfferSuccess(d);
    });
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

void OfferDialog::watch() { mgrAdv::dispatchAdv(advId, offerParam(), false, false); }

void OfferDialog::showOffer() {
    mgrAdv::statisVideoShow(advId);
    if (db::tez_db::b_only_show_ad_btn != 1) return;
    if (ui::Node* n = noThanksButton()) n->setVisible(false);
    if (ui::Node* n = plainCloseButton()) n->setVisible(true);
}

void OfferDialog::on_click_buttonClose() {
    engine::Log::info("---> on_click_buttonClose");
    close(false);
}

void OfferDialog::on_click_buttonCloseAd() {
    engine::Log::info("---> on_click_buttonCloseAd");
    close(false);
}
