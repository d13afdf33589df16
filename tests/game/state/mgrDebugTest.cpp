// The developer flags: start values and the back key as the exit request.
#include <gtest/gtest.h>

#include "StateWorld.h"
#include "framework/config/tez_db.h"
#include "game/channel/ChannelWorld.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mgrDebug.h"
#include "sdk/core/MavSdkMiddleware.h"

using colony::test::StateWorld;

namespace {

struct mgrDebugTest : StateWorld {};

TEST_F(mgrDebugTest, FlagsStartClearedAndEscapeAsksToExitOncePerPress) {
    EXPECT_FALSE(mgrDebug::bSpeedPlayer);
    EXPECT_FALSE(mgrDebug::bUnlockAllStage);
    EXPECT_EQ(mgrDebug::appendPlayerCarryCount, 0);
    EXPECT_EQ(mgrDebug::saveCloudStorageSuccessCount + mgrDebug::saveCloudStorageFaildCount, 0);
    EXPECT_EQ(mgrDebug::cloundInfoStr, "");

    // The channel handles the exit, so each request reaches it as "/c/exitGame".
    auto backend = std::make_shared<colony::test::ScriptedBackend>();
    MavSdkMiddleware::setSdkBridge(backend);
    db::tez_db::isThirdExit = true;
    mainObject()->addComponent<mgrDebug>();
    frames(2);
    EXPECT_TRUE(backend->sent("/c/exitGame").empty());
    engine::Input::pressKey(engine::Key::Escape);
    frames(3);
    engine::Input::releaseKey(engine::Key::Escape);
    frames(1);
    EXPECT_EQ(backend->sent("/c/exitGame").size(), 1u);
}

}  // namespace
