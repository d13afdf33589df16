// Puts the developer menu behind the game's one debug-menu entry point; runs when the
// library is linked (the executables link it whole).
#include "devtools/DebugMain.h"
#include "framework/view/Director.h"
#include "game/ui/DebugMenuHook.h"

namespace {
const bool kDebugMenuInstalled = DebugMenuHook::install([] {
    Director::openPanelWithSingleton<DebugMain>();
    return true;
});
}  // namespace
