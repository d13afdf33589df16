#pragma once
// How the framework plays a click sound by name. The game's sound service installs the
// player when it starts (the framework cannot call the game); until then, and after a
// reset, clicks play nothing.
#include <functional>
#include <string>

struct ClickSound {
    using Player = std::function<void(const std::string& name)>;
    static void setPlayer(Player player);
    // Plays the named sound through the installed player; an empty name plays nothing.
    static void play(const std::string& name);
    static bool hasPlayer();
};
