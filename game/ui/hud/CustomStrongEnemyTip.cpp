/*
 * Runs the strong-enemy banner and announces its end by event; a missing "in" transition is logged
 * once at creation.
 */
#include "game/ui/hud/CustomStrongEnemyTip.h"

#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/RegisterKez.h"
#include "game/state/mgrGame.h"
#include "game/ui/hud/HudSupport.h"
#include "platform/ui/Transition.h"

REGISTER_KEZ_CLASS(CustomStrongEnemyTip);

void CustomStrongEnemyTip::onCreate() {
    if (!getTransition("in"))
        HudLog::errorOnce("CustomStrongEnemyTip/in", "CustomStrongEnemyTip: the package item has no transition in");
}

// The delay does not depend on the transition, so the completion event is still scheduled when
// "in" is missing and its listeners are not left waiting.
void CustomStrongEnemyTip::play() {
    if (ui::Transition* in = getTransition("in")) in->play();
    mgrGame::callLater(
        COMPLETED_DELAY_MS, [](float) { MavEventDispatcher::DispatchEvent(BASE_MSG::MSG_STRONG_ENEMY_TIP_COMPLETED); },
        this);
}
