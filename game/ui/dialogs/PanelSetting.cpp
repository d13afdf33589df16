/*
 * Runs the settings dialog over state that lives elsewhere: volumes, vibration, recording, player
 * ids and channel options are read from their managers and the configuration. Loading resolves the
 * controllers, attaches the slider handlers and then calls fillData, which copies the current
 * values into the widgets. A switch click writes the opposite of the page it shows and calls
 * fillData again, so the display follows the stored value. The pause taken on loading is given
 * back in dispose.
 */
#include "game/ui/dialogs/PanelSetting.h"
#include "framework/view/PanelRegistry.h"

#include <vector>

#include "framework/config/tez_db.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/mgrSdk.h"
#include "game/channel/mgrVideoRecorder.h"
#include "game/state/mgrAlert.h"
#include "game/state/mgrGame.h"
#include "game/state/mgrSound.h"
#include "game/state/records/ItemInfo.h"
#include "game/ui/DebugMenuHook.h"
#include "platform/engine/Log.h"
#include "platform/ui/Controller.h"

namespace {
// Page 0 of the two-page switches and root pages is "on" / "supported".
constexpr int kOn = 0;
constexpr int kOff = 1;
}  // namespace

// Gives null if the button is unbound, its node is no component or it has no such controller.
// setPage accepts that null, so callers need no test.
ui::Controller* PanelSetting::switchState(const ScaleButton* b) {
    auto* c = b ? dynamic_cast<ui::Component*>(b->guiNode()) : nullptr;
    return c ? c->getController("state") : nullptr;
}

void PanelSetting::setPage(ui::Controller* c, bool first) {
    if (c) c->setSelectedIndex(first ? kOn : kOff);
}

void PanelSetting::onLoaded() {
    pauseHold.take();
    if (db::tez_db::b_qq_privacy_btn_text == 1 && buttonAdvanceSetting) buttonAdvanceSetting->setTitle(PRIVACY_TITLE);

    engine::Ref<PanelSetting> self(this);
    for (ui::Slider* s : {sliderMusic.get(), sliderSound.get()}) {
        if (!s) continue;
        // With a maximum of 1 the slider's value is the volume itself. The value is zeroed before
        // the handlers are attached, so this 0 does not reach mgrSound.
        s->setMax(1);
        s->setValue(0);
    }
    if (sliderMusic) {
        sliderMusic->onChanged([self](ui::EventContext&) {
            // The handler can outlive the panel, so self is tested first; the test of max keeps
            // the division away from zero.
            if (PanelSetting* p = self.get(); p && p->sliderMusic && p->sliderMusic->max() > 0)
                mgrSound::setMusicVolume(static_cast<float>(p->sliderMusic->value() / p->sliderMusic->max()));
        });
    }
    if (sliderSound) {
        sliderSound->onChanged([self](ui::EventContext&) {
            if (PanelSetting* p = self.get(); p && p->sliderSound && p->sliderSound->max() > 0)
                mgrSound::setSoundVolume(static_cast<float>(p->sliderSound->value() / p->sliderSound->max()));
        });
    }

    // These pointers must be set before fillData runs, because setPage quietly skips a null
    // controller.
    vibrateCtrl = switchState(buttonSwitchShock.get());
    videoRecordUsrCtrl = switchState(buttonSwithchVideo.get());
    ui::Component* root = resNode.get();
    videoRecordTezCtrl = root ? root->getController("video") : nullptr;
    shockRecordTezCtrl = root ? root->getController("shock") : nullptr;
    if (root) setPage(root->getController("advanceSetting"), db::tez_db::b_advanced_setting == 1);
    if (labelMail) labelMail->setText(db::tez_db::s_kefu_text);

    fillData();
    if (debugNode) {
        debugNode->onClick([self](ui::EventContext&) {
            if (PanelSetting* p = self.get()) p->onClickDebugNode();
        });
    }
    MavEventDispatcher::RegisterEvent(MSG_DESTROY_STAGE_BASE, this, [this] { close(true); });
    MavEventDispatcher::RegisterEvent(BASE_MSG::SDK_USE_CDK_SUC, this, [this](const std::any& payload) {
        mgrAlert::alertItemsByText(MavEventDispatcher::payloadAs<std::vector<ItemInfo>>(payload));
        close(false);
    });
}

void PanelSetting::dispose() {
    // Given back here and not in the close button's handler, so the pause ends however the panel
    // is closed.
    pauseHold.give();
    PanelBase::dispose();
}

void PanelSetting::fillData() {
    // Without an id the label keeps the text it already has.
    if (labelUUID && mgrSdk::uuid && !mgrSdk::uuid->empty()) labelUUID->setText(*mgrSdk::uuid);
    if (labelChannelUserId && mgrSdk::channelUserId && !mgrSdk::channelUserId->empty())
        labelChannelUserId->setText(*mgrSdk::channelUserId);
    if (sliderMusic) sliderMusic->setValue(mgrSound::musicVolume());
    if (sliderSound) sliderSound->setValue(mgrSound::soundVolume());
    setPage(vibrateCtrl, mgrGame::getVibrateEnable());
    setPage(videoRecordUsrCtrl, mgrVideoRecorder::getUserOpenVideoRecord());
    setPage(videoRecordTezCtrl, db::tez_db::isSupportRecordShare);
    setPage(shockRecordTezCtrl, db::tez_db::isSupportVibrate);
    if (ui::Component* root = resNode.get())
        if (ui::Controller* c = root->getController("uidcopy")) c->setSelectedIndex(1);
}

void PanelSetting::on_click_buttonClose() { close(false); }

void PanelSetting::on_click_buttonSwitchShock() {
    engine::Log::info("---> on_click_buttonSwitchShock");
    // Page 1 means off, so a click there switches vibration on, and a click on page 0 switches it
    // off. A missing controller also yields off.
    mgrGame::setVibrateEnable(vibrateCtrl && vibrateCtrl->selectedIndex() == kOff);
    fillData();
}

void PanelSetting::on_click_buttonSwithchVideo() {
    mgrVideoRecorder::setUserOpenVideoRecord(videoRecordUsrCtrl && videoRecordUsrCtrl->selectedIndex() == kOff);
    // Sent after the setting is stored, so a listener that reads it back gets the new value.
    MavEventDispatcher::DispatchEvent(BASE_MSG::VIDEO_RECORDER_STATUS_CHANGED);
    fillData();
}

void PanelSetting::on_click_buttonExchange() {
    engine::Log::info("---> on_click_buttonExchange");
    // A missing input field sends no value at all, while a field left blank sends an empty string.
    mgrSdk::sendCDK(editExchange ? std::optional<std::string>(editExchange->text()) : std::nullopt);
}

void PanelSetting::on_click_buttonCopy() {
    engine::Log::info("---> on_click_buttonCopy");
    mgrSdk::setClipboardData(labelUUID ? labelUUID->text() : std::string(), "");
}

void PanelSetting::on_click_buttonAdvanceSetting() { mgrSdk::openAdvancedSetting(); }

void PanelSetting::on_click_buttonNativeBannerGo() { engine::Log::info("---> on_click_buttonNativeBannerGo"); }

void PanelSetting::on_click_LB_buttonNativeBannerGo() { engine::Log::info("---> on_click_LB_buttonNativeBannerGo"); }

void PanelSetting::onClickDebugNode() {
    // The settings stay open if the debug menu did not open.
    if (!mgrSdk::isWhiteUser) return;
    if (DebugMenuHook::openDebugMenu()) close(false);
}

REGISTER_PANEL(PanelSetting);
