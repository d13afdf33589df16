// Boots the real game headless from content/ to the main game panel: the stage template
// is instantiated, the map of map number 0 is shown under the stage root, the map-ready
// event follows half a second later and the waiting overlay is gone.
#include <optional>

#include "BootedGame.h"

#include "framework/Main.h"
#include "framework/core/BASE_MSG.h"
#include "framework/core/MavEventDispatcher.h"
#include "framework/view/Director.h"
#include "framework/view/PanelWait.h"
#include "game/startup/GameBoot.h"
#include "game/state/mgrBambooMap.h"
#include "game/state/mgrGame.h"
#include "game/ui/hud/PanelGame.h"
#include "game/world/actors/playerScript.h"
#include "game/world/places/stageBase.h"
#include "platform/engine/Camera.h"
#include "platform/net/Http.h"
#include "support/World.h"

namespace colony::test {
namespace {

class StageBoot : public BootedGame {};

TEST_F(StageBoot, BootReachesTheMainPanelWithTheStageAndTheFirstMap) {
    bootToHandover();
    ASSERT_FALSE(HasFatalFailure());

    std::optional<double> mapReadyAt;
    MavEventDispatcher::RegisterCommonEvent(BASE_MSG::MSG_ADAPT_MAP_RES_COMPLETED,
                                            [&mapReadyAt] { mapReadyAt = engine::Time::unscaledTime(); });

    ASSERT_TRUE(host->runUntil(
        [] {
            stageBase* s = mgrGame::currStageBase.get();
            return s && s->showSceneMapObject;
        },
        60 * 30))
        << log->dump();
    const double shownAt = engine::Time::unscaledTime();

    PanelGame* panel = Director::findPanel<PanelGame>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(mgrGame::panelGame.get(), panel);
    EXPECT_EQ(panel->stageId, 1);
    ASSERT_NE(mgrGame::currStageObject.get(), nullptr);
    stageBase* stage = mgrGame::currStageBase.get();
    EXPECT_EQ(stage->gameObject(), mgrGame::currStageObject.get());
    ASSERT_NE(stage->mainRoleScript.get(), nullptr);
    EXPECT_NE(stage->mainCameraObject.get(), nullptr);
    EXPECT_NE(stage->effectCollectionContainerObject.get(), nullptr);

    // The map of map number 0 under the stage root.
    EXPECT_EQ(mgrBambooMap::getCurrBambooMapNo(), 0);
    engine::GameObject* map = stage->showSceneMapObject.get();
    EXPECT_EQ(map->parent(), stage->gameObject());
    EXPECT_NE(map->findInDescendants("DigUnlock_8001"), nullptr);
    EXPECT_NE(map->findInDescendants("DigUnlock_8003"), nullptr);
    EXPECT_NE(map->findInDescendants("FightArea_01"), nullptr);

    // "MSG_ADAPT_MAP_RES_COMPLETED" half a second after the map was shown.
    ASSERT_TRUE(host->runUntil([&mapReadyAt] { return mapReadyAt.has_value(); }, 120));
    EXPECT_GE(*mapReadyAt - shownAt, 0.5 - 1e-6);
    EXPECT_LE(*mapReadyAt - shownAt, 0.5 + 3.0 / 60);

    // The waiting overlay is gone and the HUD is shown.
    host->runUntil([] { return Director::findPanel<PanelWait>() == nullptr; }, 120);
    EXPECT_FALSE(Director::isWaitHeld(PanelGame::WAIT_PRELOAD_STAGE));
    EXPECT_FALSE(Director::isWaitHeld(stageBase::WAIT_ADAPT_NEW_MAP));
    EXPECT_EQ(Director::findPanel<PanelWait>(), nullptr);
    EXPECT_EQ(panel->rootNode()->alpha(), 1);

    // The camera that renders is the boot scene's rig, and it moves with the ant.
    ASSERT_NE(Main::Inst, nullptr);
    EXPECT_EQ(stage->mainCameraObject.get(), Main::Inst->mainCameraObject.get());
    const std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    ASSERT_EQ(cameras.size(), 1u) << "one camera renders";
    engine::Camera* camera = cameras[0];
    EXPECT_TRUE(camera->gameObject()->transform().isChildOf(&stage->mainCameraObject->transform()));
    engine::Transform& antT = stage->mainRoleScript->transform();
    const engine::Vector3 camFrom = camera->gameObject()->transform().position();
    antT.setPosition(antT.position() + engine::Vector3{1.5f, 0, 0});
    host->runUntil([] { return false; }, 120);
    const engine::Vector3 camTo = camera->gameObject()->transform().position();
    EXPECT_NEAR(camTo.x - camFrom.x, 1.5f, 0.05f) << "the rendering camera did not follow the ant";
}

TEST_F(StageBoot, AStageCleanedWhileItsMapLoadsTakesTheWaitingOverlayWithIt) {
    bootToHandover();
    ASSERT_FALSE(HasFatalFailure());
    // The stage root is there and its map is on its way.
    ASSERT_TRUE(host->runUntil(
        [] {
            stageBase* s = mgrGame::currStageBase.get();
            return s && !s->showSceneMapObject && Director::isWaitHeld(stageBase::WAIT_ADAPT_NEW_MAP);
        },
        60 * 30))
        << log->dump();

    MavEventDispatcher::DispatchEventImm(BASE_MSG::MSG_CLEAN_STAGE);
    host->runUntil([] { return Director::findPanel<PanelWait>() == nullptr; }, 120);
    EXPECT_EQ(mgrGame::currStageObject.get(), nullptr);
    EXPECT_FALSE(Director::isWaitHeld(stageBase::WAIT_ADAPT_NEW_MAP));
    EXPECT_EQ(Director::findPanel<PanelWait>(), nullptr) << "the waiting overlay stayed up";
    // The map that arrives later finds no stage and shows nothing.
    host->runUntil([] { return false; }, 60);
    EXPECT_EQ(Director::findPanel<PanelWait>(), nullptr);
}

}  // namespace
}  // namespace colony::test
