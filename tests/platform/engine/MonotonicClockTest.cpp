// The monotonic clock of waits within a run: it follows the frames and every forward step
// of the fake wall clock, and stays put when the wall clock is set back.
#include <gtest/gtest.h>

#include "platform/engine/WallClock.h"
#include "support/World.h"

using colony::test::World;
using engine::WallClock;

TEST_F(World, MonotonicClockFollowsFramesAndForwardStepsNeverGoingBack) {
    const int64_t t0 = WallClock::monotonicMilliseconds();
    seconds(0.5f);
    const int64_t t1 = WallClock::monotonicMilliseconds();
    EXPECT_NEAR(t1 - t0, 500, 20);
    WallClock::advanceSeconds(10);
    EXPECT_NEAR(WallClock::monotonicMilliseconds() - t1, 10000, 1);
    const int64_t t2 = WallClock::monotonicMilliseconds();
    WallClock::advanceSeconds(-3600);  // set back an hour
    WallClock::setFake(WallClock::nowTicks() - WallClock::kTicksPerSecond * 60);
    EXPECT_EQ(WallClock::monotonicMilliseconds(), t2);
    WallClock::setFollowFrames(false);  // the wall clock stands still; the frames still count
    seconds(0.25f);
    EXPECT_NEAR(WallClock::monotonicMilliseconds() - t2, 250, 20);
    WallClock::setFake(WallClock::nowTicks() + WallClock::kTicksPerSecond);
    EXPECT_NEAR(WallClock::monotonicMilliseconds() - t2, 1250, 20);
}
