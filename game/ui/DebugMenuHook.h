#pragma once
// The one way the game opens the developer menu. The menu lives in devtools/, above the
// game; when that library is linked, its registration installs `open` at start-up (a
// static registration, kept across world resets). A build without the developer tools
// leaves it empty, and openDebugMenu() then opens nothing and answers false.
#include <functional>

struct DebugMenuHook {
    // Opens the debug menu (a single instance); true when a menu opened or was brought
    // to the top.
    static inline std::function<bool()> open;

    static bool openDebugMenu() { return open && open(); }
    // Returns true so it can initialise a static.
    static bool install(std::function<bool()> fn) {
        open = std::move(fn);
        return true;
    }
};
