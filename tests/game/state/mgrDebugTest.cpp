// The developer flags: start values and the back key as the exit request.
#include <gtest/gtest.h>

#include "StateWorld.h"
#include "game/channel/mgrSdk.h"
#include "game/state/mgrDebug.h"

using colony::test::StateWorld;

namespace {

struct mgrDebugTest : StateWorld {};

TEST_F(mgrDebugTest, FlagsStartClearedAndEscapeAsksToExitOncePerPress) {
    EXPECT_FALSE(mgrDebug::bSpeedPlayer);
    EXPECT_FALSE(mgrDebug::bUnlockAllStage);
    EXPECT_EQ(mgrDebug::appendPlayerCarryCount, 0);
    EXPECT_EQ(mgrDebug::saveCloudStorageSuccessCount + mgrDebug::saveCloudStorageFaildCount, 0);
    EXPECT_EQ(mgrDebug::cloundInfoStr, "");

    mainObject()->addComponent<mgrDebug>();
    frames(2);
    EXPECT_TRUE(mgrSdk::calls.empty());
    engine::Input::pressKey(engine::Key::Escape);
    frames(3);
    engine::Input::releaseKey(engine::Key::Escape);
    frames(1);
    ASSERT_EQ(mgrSdk::calls.size(), 1u);
    EXPECT_EQ(mgrSdk::calls[0].command, "exitGame");
}

}  // namespace
