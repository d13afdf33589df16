#pragma once
// The one way the game opens the developer menu. The menu lives in devtools/, above the
// game; when that library is linked, its registration installs the opener at start-up (a
// static registration, kept across world resets). A build without the developer tools
// leaves it empty, and openDebugMenu() then opens nothing and answers false.
#include <functional>
#include <utility>

struct DebugMenuHook {
    using Opener = std::function<bool()>;

    // Opens the debug menu (a single instance); true when a menu opened or was brought
    // to the top, false when no developer tools are linked.
    static bool openDebugMenu() {
        const Opener& o = opener();
        return o && o();
    }
    static bool installed() { return static_cast<bool>(opener()); }
    // Returns true so it can initialise a static; an empty opener uninstalls.
    static bool install(Opener fn) {
        opener() = std::move(fn);
        return true;
    }

private:
    // Function-local, so a registration in another file's static initialiser finds it made.
    static Opener& opener() {
        static Opener o;
        return o;
    }
};
