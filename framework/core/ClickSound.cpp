/*
 * Keeps one process-wide callback in a function-local static, built on first use, so setPlayer,
 * play and the registered reset work in any order of static initialisation.
 */
#include "framework/core/ClickSound.h"

#include "platform/engine/StaticReset.h"

namespace {
ClickSound::Player& player() {
    static ClickSound::Player p;
    return p;
}
const bool kReset = engine::StaticReset::add("ClickSound", [] { player() = nullptr; });
}  // namespace

void ClickSound::setPlayer(Player p) {
    (void)kReset;
    player() = std::move(p);
}

void ClickSound::play(const std::string& name) {
    if (name.empty() || !player()) return;
    player()(name);
}

bool ClickSound::hasPlayer() { return static_cast<bool>(player()); }
