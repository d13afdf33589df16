/*
 * Puts the picture from the panel's context into the mask loader, stops the recording and hands
 * sharing to mgrSdk, closing when the share succeeds.
 */
#include "game/ui/dialogs/PanelShare.h"
#include "framework/view/PanelRegistry.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "game/channel/mgrSdk.h"
#include "game/channel/mgrVideoRecorder.h"
#include "platform/ui/Controller.h"

void PanelShare::onLoaded() {
    if (auto* c = resNode ? resNode->getController("time") : nullptr) c->setSelectedIndex(1);
    // The pointer form of any_cast gives null for an empty context or another type, so the panel
    // then opens without a picture instead of throwing.
    if (const auto* picture = std::any_cast<Picture>(&context); picture && *picture) {
        texture2d = *picture;
        if (auto* m = maskLoader.get()) m->setTexture(texture2d);
    }
    // The panel holds the only reference it keeps; the context lets go of it.
    context.reset();
    mgrVideoRecorder::stopRecordGameVideo();
    MavEventDispatcher::RegisterEvent(BASE_MSG::SDK_VIDEO_SHARE_SUC, this, [this] { close(false); });
}

void PanelShare::dispose() {
    PanelBase::dispose();
    // Dropped after the base class has disposed, so the picture outlives that teardown.
    texture2d.reset();
}

void PanelShare::on_click_btn_share() { mgrSdk::shareVideo("", ""); }

void PanelShare::on_click_button_play() { mgrSdk::shareVideo("", ""); }

void PanelShare::on_click_button_close() { close(false); }

REGISTER_PANEL(PanelShare);
