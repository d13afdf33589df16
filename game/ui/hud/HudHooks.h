#pragma once
// What the HUD asks of the developer tools, which the game may not include: the tools
// install these when they start. Unset hooks mean a build without them. Reset with the
// other statics.
#include <functional>

struct HudHooks {
    // Opens the debug menu as a single instance (brought to the top when it is open).
    static inline std::function<void()> openDebugMenu;
};
