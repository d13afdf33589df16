/*
 * Consent rests on one stored record: Yes writes it, and loading reads it to decide whether No is
 * visible. The two link handlers build an address with policyUrl and pass it to PanelPrivacy in an
 * AdvanceSettingData, without closing this prompt.
 */
#include "game/ui/dialogs/PanelPrivacyTip.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/tez_db.h"
#include "framework/save/FileRecord.h"
#include "framework/view/Director.h"
#include "game/channel/mgrSdk.h"
#include "game/ui/dialogs/AdvanceSettingData.h"
#include "game/ui/dialogs/PanelPrivacy.h"
#include "platform/engine/Log.h"
#include "platform/net/Settings.h"

namespace {

// A missing record and an empty one both mean not agreed. The value itself is not compared, so "0"
// would count as agreement too.
bool agreed() {
    auto v = FileRecord::getData(PanelPrivacyTip::AGREE_KEY);
    return v && !v->empty();
}

}  // namespace

// No separator is inserted, so the path must bring its own leading slash.
std::string PanelPrivacyTip::policyUrl(const std::string& path) {
    return net::Settings::current().host(POLICY_SERVICE) + path;
}

void PanelPrivacyTip::onLoaded() {
    if (auto* b = buttonNo.get()) b->setVisible(!agreed());
    if (auto* b = buttonPrivacy2.get()) b->setVisible(db::tez_db::b_qq_privacy_btn_text == 1);
}

void PanelPrivacyTip::on_click_buttonYes() {
    engine::Log::info("---> on_click_buttonYes");
    FileRecord::setData(AGREE_KEY, "1");
    close(false);
}

void PanelPrivacyTip::on_click_buttonNo() {
    engine::Log::info("---> on_click_buttonNo");
    mgrSdk::thirdExitGame();
}

void PanelPrivacyTip::on_click_buttonPrivacy() {
    engine::Log::info("---> on_click_buttonPrivacy");
    // Without a title the viewer keeps its layout title; the last value picks the built-in text.
    Director::openPanel<PanelPrivacy>(AdvanceSettingData{policyUrl(PRIVACY_POLICY_PATH), std::nullopt,
                                                         std::string("oppofendrelpolicy")});
}

void PanelPrivacyTip::on_click_buttonPrivacy2() {
    engine::Log::info("---> on_click_buttonPrivacy2");
    Director::openPanel<PanelPrivacy>(
        AdvanceSettingData{policyUrl(USER_AGREEMENT_PATH), std::string("用户协议"), std::nullopt});
}

REGISTER_PANEL(PanelPrivacyTip);
