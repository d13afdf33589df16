/*
 * Closes the prompt from both buttons; go first requests the shortcut and reads no result.
 */
#include "game/ui/dialogs/PanelAddDeskTop.h"
#include "framework/view/PanelRegistry.h"

#include "game/channel/mgrSdk.h"

void PanelAddDeskTop::on_click_buttonGo() {
    mgrSdk::installShortcut("");
    close(false);
}

void PanelAddDeskTop::on_click_buttonClose() { close(false); }

REGISTER_PANEL(PanelAddDeskTop);
