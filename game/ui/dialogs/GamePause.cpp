/*
 * Counts the holders of the pause and sets the engine's time scale from that count.
 */
#include "game/ui/dialogs/GamePause.h"

#include "platform/engine/StaticReset.h"
#include "platform/engine/Time.h"

namespace {
const bool kReset = engine::StaticReset::add("GamePause", [] { GamePause::reset(); });
}

void GamePause::hold() {
    (void)kReset;
    ++holders_;
    engine::Time::setTimeScale(0);
}

void GamePause::release() {
    if (holders_ <= 0) return;
    // With two holders, the first release leaves 1 and time stays stopped.
    if (--holders_ == 0) engine::Time::setTimeScale(1);
}
