/*
 * Fills the tip's label once, when the panel loads; a channel answer that arrives later does not
 * change the open panel.
 */
#include "game/ui/dialogs/PanelAgeTip.h"
#include "framework/view/PanelRegistry.h"

#include "framework/config/tez_db.h"
#include "game/channel/mgrSdk.h"
#include "platform/engine/Log.h"

void PanelAgeTip::onLoaded() {
    // A channel that has answered without an age text gives an empty label, not the remote
    // configuration's text.
    if (auto* label = labelTip.get())
        label->setText(mgrSdk::baseChannelInfo ? mgrSdk::baseChannelInfo->ageLevelInfo.value_or("")
                                               : db::tez_db::ageLevelInfo);
}

void PanelAgeTip::on_click_buttonClose() { close(false); }

void PanelAgeTip::on_click_labelTip() { engine::Log::info("---> on_click_labelTip"); }

REGISTER_PANEL(PanelAgeTip);
