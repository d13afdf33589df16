/*
 * Drives the engine's clocks by hand-stepped frames and checks scaled against unscaled time, a
 * wall clock that follows the frames, calendar conversion in both directions, and repeatable
 * random numbers. Since World tests advance time through host->step() or seconds(), their results
 * do not depend on the speed of the machine.
 */
#include "support/World.h"

using colony::test::World;

TEST_F(World, TimeScaleZeroStopsGameTimeOnly) {
    engine::Time::setTimeScale(0);
    for (int i = 0; i < 10; ++i) host->step(0.1f);
    EXPECT_DOUBLE_EQ(engine::Time::time(), 0.0);
    EXPECT_NEAR(engine::Time::unscaledTime(), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.0f);
    EXPECT_EQ(engine::Time::frameCount(), 10);

    engine::Time::setTimeScale(2);
    host->step(0.1f);
    // Game time was still 0 after the pause, so one 0.1 s step at scale 2 gives 0.2.
    EXPECT_NEAR(engine::Time::time(), 0.2, 1e-6);
}

TEST_F(World, FakeWallClockMovesWithFramesAndBack) {
    using engine::WallClock;
    int64_t start = WallClock::nowTicks();
    auto d = WallClock::toDate(start);
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 2);
    EXPECT_EQ(d.hour, 10);
    EXPECT_EQ(d.weekday, 1);  // Monday

    seconds(2.0f);
    EXPECT_NEAR(static_cast<double>(WallClock::nowTicks() - start) / WallClock::kTicksPerSecond, 2.0, 0.02);

    WallClock::advanceSeconds(-3600);
    auto back = WallClock::toDate(WallClock::nowTicks());
    EXPECT_EQ(back.hour, 9);
    EXPECT_EQ(WallClock::toDate(WallClock::nowTicks()).hour, 9);  // every reader sees it
}

TEST(WallClockCalendar, DatesRoundTripAndWeekdays) {
    using engine::WallClock;
    // Weekdays count from Sunday as 0. The dates include the leap day of a century year divisible
    // by 400 and day 366 of a leap year.
    struct Case {
        int y, m, d, weekday;
    } cases[] = {{1, 1, 1, 1}, {1970, 1, 1, 4}, {2000, 2, 29, 2}, {2024, 12, 31, 2}, {2026, 12, 27, 0}};
    for (auto& c : cases) {
        int64_t t = WallClock::fromDate(c.y, c.m, c.d, 13, 14, 15, 16);
        auto d = WallClock::toDate(t);
        EXPECT_EQ(d.year, c.y);
        EXPECT_EQ(d.month, c.m);
        EXPECT_EQ(d.day, c.d);
        EXPECT_EQ(d.hour, 13);
        EXPECT_EQ(d.minute, 14);
        EXPECT_EQ(d.second, 15);
        EXPECT_EQ(d.millisecond, 16);
        EXPECT_EQ(d.weekday, c.weekday) << c.y << "-" << c.m << "-" << c.d;
    }
    // Seconds from year 1 to the Unix epoch.
    EXPECT_EQ(WallClock::fromDate(1970, 1, 1) / WallClock::kTicksPerSecond, 62135596800LL);
}

TEST_F(World, SeededRandomRepeats) {
    engine::Random::seed(7);
    int a[5];
    for (int& v : a) v = engine::Random::range(0, 100);
    engine::Random::seed(7);
    for (int v : a) EXPECT_EQ(engine::Random::range(0, 100), v);
    // The upper bound is excluded: range(3, 5) gives 3 or 4.
    for (int i = 0; i < 200; ++i) {
        int v = engine::Random::range(3, 5);
        EXPECT_TRUE(v == 3 || v == 4);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(engine::Random::range(5, 5), 5);
}
