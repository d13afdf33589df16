/*
 * Checks timers that fire once, a set number of times, on each frame or without end, by moving the
 * fixture's time with seconds() and frames(). Delays follow real time and ignore the time scale. A
 * timer may have an owner, and once that is destroyed the timer is invalid and start only logs a
 * warning.
 */
#include <gtest/gtest.h>

#include "framework/core/Timer.h"
#include "support/World.h"

namespace {

using colony::test::World;

TEST_F(World, CallLaterFiresOnceInRealTimeEvenAtTimeScaleZero) {
    engine::Time::setTimeScale(0);
    int calls = 0;
    Timer::callLater(0.5f, [&] { ++calls; });
    seconds(0.45f);
    EXPECT_EQ(calls, 0);
    seconds(0.1f);
    EXPECT_EQ(calls, 1);
    seconds(1.0f);
    EXPECT_EQ(calls, 1);
    // The time scale is static state, so the test puts it back.
    engine::Time::setTimeScale(1);
}

TEST_F(World, CallLaterZeroRunsAtTheNextServiceUpdateNotAtOnce) {
    int calls = 0;
    Timer::callLater(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(World, OwnerDestroyedBeforeFiringStopsTheTimerAndStartLogsInvalid) {
    auto* owner = engine::GameObject::create("owner");
    int calls = 0;
    auto t = Timer::callLoop(0.1f, [&] { ++calls; }, owner);
    seconds(0.25f);
    // The calls at 0.1 s and 0.2 s fit into 0.25 s; the one due at 0.3 s falls after the owner's
    // destruction.
    EXPECT_EQ(calls, 2);
    host->destroy(owner, false);
    seconds(0.5f);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(t->valid());
    EXPECT_FALSE(t->running());
    t->start();
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "Timer已失效"));
    seconds(0.5f);
    EXPECT_EQ(calls, 2);
    t->stop();  // nothing happens on an invalid timer
}

TEST_F(World, OwnerDestroyedBeforeACallLaterFiresSkipsTheCall) {
    auto* owner = engine::GameObject::create("panel");
    auto* comp = owner->addComponent<engine::Component>();
    int calls = 0;
    // The owner may also be a component; destroying its game object ends the timer too.
    auto t = Timer::callLater(0.2f, [&] { ++calls; }, comp);
    frames(2);
    host->destroy(owner, false);
    seconds(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t->valid());
}

TEST_F(World, CallLoopWithRepeatGivesThatManyCallsAndStartsAgain) {
    int calls = 0;
    Timer* seen = nullptr;
    auto t = Timer::callLoop(0.05f, 3, [&](Timer& self) {
        ++calls;
        seen = &self;
    });
    seconds(1.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(seen, t.get());
    EXPECT_FALSE(t->running());
    // A finished timer stays usable, and starting it grants the full three calls again.
    t->start();
    seconds(1.0f);
    EXPECT_EQ(calls, 6);
}

TEST_F(World, StartOnARunningTimerKeepsItsIntervalAndStopHalts) {
    int calls = 0;
    auto t = Timer::callLoop(0.3f, [&] { ++calls; });
    seconds(0.2f);
    t->start();  // neither restarts nor registers twice
    seconds(0.15f);
    // 0.2 + 0.15 = 0.35 s have passed since creation. Had start() restarted the 0.3 s interval,
    // only 0.15 s would count and there would be no call yet.
    EXPECT_EQ(calls, 1);
    t->stop();
    seconds(1.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(t->valid());
    t->start();
    seconds(0.31f);
    EXPECT_EQ(calls, 2);
}

TEST_F(World, CallLoopFrameFiresOncePerFrameAndDroppedHandlesKeepRunning) {
    int calls = 0;
    { Timer::callLoopFrame([&] { ++calls; }); }
    // The returned handle died at the closing brace above, so the timer must be kept alive
    // elsewhere.
    frames(5, 1.0f / 30);
    EXPECT_EQ(calls, 5);
    // A long frame gives one call, not a catch-up burst.
    frames(1, 0.5f);
    EXPECT_EQ(calls, 6);
}

TEST_F(World, ConstructedTimerStaysIdleUntilStarted) {
    int calls = 0;
    auto t = Timer::create(0.1f, 1, [&] { ++calls; }, nullptr, false);
    seconds(0.5f);
    EXPECT_EQ(calls, 0);
    t->start();
    seconds(0.5f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
