#include "game/ui/dialogs/PanelSetting.h"

#include "game/channel/mgrSdk.h"
#include "game/ui/DebugMenuHook.h"

void PanelSetting::onClickDebugNode() {
    if (!mgrSdk::isWhiteUser) return;
    if (DebugMenuHook::openDebugMenu()) close(false);
}
