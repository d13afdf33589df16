// Boots the real game headless, then drags the HUD stick with scripted touches: the main
// ant walks across the room while the finger is held and stands still once it lifts.
#include "BootedGame.h"
#include "game/state/mgrGuide.h"
#include "game/ui/dialogs/PanelGuide.h"
#include "game/ui/hud/CustomJoyStick.h"
#include "game/ui/hud/PanelGame.h"
#include "game/world/actors/JoyStick.h"
#include "game/world/actors/playerScript.h"
#include "platform/engine/Input.h"
#include "platform/ui/Probe.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"

namespace colony::test {
namespace {

class JoystickDrag : public BootedGame {
protected:
    engine::Vector2 screenOf(CustomJoyStick* stick, engine::Vector2 local) {
        return ui::Root::stageToScreen(stick->localToGlobal(local));
    }
};

TEST_F(JoystickDrag, DragOnTheHudWalksTheMainAntAndReleaseStopsIt) {
    bootToMap();
    if (HasFatalFailure()) return;
    answerSdkDialogs();
    ASSERT_TRUE(ui::Stage::inst().driver()->enabled()) << "an SDK dialog still holds the input";
    PanelGame* panel = Director::findPanel<PanelGame>();
    ASSERT_NE(panel, nullptr);
    CustomJoyStick* stick = panel->joystick.get();
    ASSERT_NE(stick, nullptr);
    playerScript* ant = mgrGame::currStageBase->mainRoleScript.get();
    ASSERT_NE(ant, nullptr);
    host->runUntil([] { return false; }, 60);
    // A new player's first start shows the joystick tutorial, which holds the ant: tapped
    // away, as a player does, step by step.
    for (int i = 0; i < 4 && mgrGuide::isGuiding(); ++i) {
        PanelGuide* guide = Director::findPanel<PanelGuide>();
        ASSERT_NE(guide, nullptr) << "a guide step without its overlay: " << mgrGuide::curExecutingGuideId;
        std::string why;
        ASSERT_TRUE(ui::tap(guide->comGuideTip.get(), &why)) << why;
        host->runUntil([] { return false; }, 10);
    }
    ASSERT_FALSE(mgrGuide::isGuiding());

    // The first touch hands over to the game (intro moves may hold the ant): tap once.
    const engine::Vector2 centre{stick->width() * 0.5f, stick->height() * 0.5f};
    engine::Input::pointerDown(screenOf(stick, centre));
    host->runUntil([] { return false; }, 2);
    engine::Input::pointerUp(screenOf(stick, centre));
    host->runUntil([] { return false; }, 60 * 6);

    const engine::Vector3 start = ant->transform().position();
    engine::Input::pointerDown(screenOf(stick, centre));
    host->runUntil([] { return false; }, 1);
    ASSERT_TRUE(JoyStick::activeDir);
    engine::Input::pointerMove(screenOf(stick, centre + engine::Vector2{-120, 0}));
    host->runUntil([] { return false; }, 60 * 2);
    EXPECT_EQ(JoyStick::angle, -90);
    const engine::Vector3 moved = ant->transform().position();
    EXPECT_GT(engine::Vector3::distance(start, moved), 0.5f) << "the ant stood still while the stick was held";

    engine::Input::pointerUp(screenOf(stick, centre + engine::Vector2{-120, 0}));
    host->runUntil([] { return false; }, 2);
    EXPECT_FALSE(JoyStick::activeDir);
    const engine::Vector3 released = ant->transform().position();
    host->runUntil([] { return false; }, 60);
    EXPECT_LT(engine::Vector3::distance(released, ant->transform().position()), 1e-4f);

    // The HUD goes away while the stick is held: the drag ends and the ant keeps no direction.
    engine::Input::pointerDown(screenOf(stick, centre));
    host->runUntil([] { return false; }, 1);
    engine::Input::pointerMove(screenOf(stick, centre + engine::Vector2{0, -120}));
    host->runUntil([] { return false; }, 10);
    ASSERT_TRUE(JoyStick::activeDir);
    ASSERT_NE(JoyStick::worldDirection, engine::Vector3::zero());
    panel->dispose();
    EXPECT_FALSE(JoyStick::activeDir);
    EXPECT_EQ(JoyStick::worldDirection, engine::Vector3::zero());
}

}  // namespace
}  // namespace colony::test
