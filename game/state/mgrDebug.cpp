/*
 * Forwards an Escape press, polled every frame, to mgrSdk::exitGame.
 */
#include "game/state/mgrDebug.h"

#include "game/channel/mgrSdk.h"
#include "platform/engine/Input.h"

void mgrDebug::update() {
    if (engine::Input::getKeyDown(engine::Key::Escape)) mgrSdk::exitGame();
}
