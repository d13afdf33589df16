// Puts the developer menu behind the game's one debug-menu entry point and tells the SDK
// that this build carries the developer tools; runs when the library is linked (the
// executables link it whole).
#include "devtools/DebugMain.h"
#include "framework/view/Director.h"
#include "game/ui/DebugMenuHook.h"
#include "sdk/core/MavSettings.h"

namespace {
const bool kDebugMenuInstalled = DebugMenuHook::install([] {
    Director::openPanelWithSingleton<DebugMain>();
    return true;
});
const bool kSdkDeveloperBuild = [] {
    MavDeveloperBuild::setEnabled(true);
    return true;
}();
}  // namespace
