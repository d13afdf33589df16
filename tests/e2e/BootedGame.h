#pragma once
// The real game booted headless from content/: the fixture boots it and plays until the
// main game panel shows the stage's map with the waiting overlay gone.
#include <string>

#include <gtest/gtest.h>

#include "framework/view/Director.h"
#include "framework/view/PanelWait.h"
#include "game/startup/GameBoot.h"
#include "game/startup/ScriptPlayer.h"
#include "game/state/mgrGame.h"
#include "game/world/places/stageBase.h"
#include "platform/net/Http.h"
#include "support/World.h"

namespace colony::test {

class BootedGame : public World {
protected:
    void TearDown() override {
        net::Http::shutdown();
        World::TearDown();
    }
    // Packs, boots and plays to the loading panel's hand-over.
    void bootToHandover() {
        std::string error;
        ASSERT_TRUE(GameBoot::prepare(sourceDir() + "/content", persistentDir + "/run", &error)) << error;
        ASSERT_TRUE(GameBoot::boot(&error)) << error;
        ASSERT_TRUE(host->runUntil([] { return GameBoot::handoverFrame().has_value(); }, 60 * 60)) << log->dump();
    }
    void bootToMap() {
        bootToHandover();
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(host->runUntil(
            [] {
                stageBase* s = mgrGame::currStageBase.get();
                return s && s->showSceneMapObject && Director::findPanel<PanelWait>() == nullptr;
            },
            60 * 30))
            << log->dump();
    }
    // Answers the SDK's own dialogs that are up (the demo channel asks about the launch
    // reward at start) with their no button, as a player would: while one is shown the
    // game's UI takes no touches.
    void answerSdkDialogs() {
        ScriptPlayer::answerSdkDialog(false);
        host->runUntil([] { return false; }, 2);
    }
};

}  // namespace colony::test
