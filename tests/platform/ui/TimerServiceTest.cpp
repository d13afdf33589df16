#include "platform/ui/TimerService.h"
#include "support/World.h"

using colony::test::World;

TEST_F(World, TimerServiceRules) {
    auto& t = ui::Timers::inst();
    int fast = 0, coarse = 0, three = 0;
    t.add(0.001f, 0, [&] { ++fast; });
    frames(5);
    EXPECT_EQ(fast, 5);  // at most once per frame

    t.add(0.1f, 0, [&] { ++coarse; });
    host->step(1.0f);  // a 1 s frame fires once
    EXPECT_EQ(coarse, 1);

    t.add(0.05f, 3, [&] { ++three; });
    engine::Time::setTimeScale(0);  // real time: the scale does not stop it
    frames(60);
    EXPECT_EQ(three, 3);
}

TEST_F(World, TimerServiceAddedDuringPassWaitsAndThrowIsLogged) {
    auto& t = ui::Timers::inst();
    int inner = 0, after = 0;
    t.add(0.0f, 1, [&] { t.add(0.0f, 1, [&] { ++inner; }); });
    t.add(0.0f, 1, [] { throw std::runtime_error("boom"); });
    t.add(0.0f, 1, [&] { ++after; });
    frames(1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "boom"));
    frames(1);
    EXPECT_EQ(inner, 1);
}
