#include <string>
#include <vector>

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

// A callback that ticks the same service again: what the inner pass adds waits for a later
// pass, what it removes stops at once, and the outer pass goes on where it was.
TEST_F(World, TimerServiceNestedPassesAndRemovalsKeepTheRules) {
    ui::TimerService t;
    std::vector<std::string> calls;
    ui::TimerService::Handle victim = 0, self = 0;
    bool nested = false;
    self = t.add(0, 0, [&] {
        calls.push_back("outer");
        if (nested) return;
        nested = true;
        t.add(0, 1, [&] { calls.push_back("added"); });
        t.remove(victim);
        t.tick(0.1f);  // this one again (it returns at once) and the others, not the new one
        calls.push_back("outer done");
    });
    t.add(0, 0, [&] { calls.push_back("second"); });
    victim = t.add(0, 0, [&] { calls.push_back("victim"); });
    t.tick(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "second", "outer done", "second"}));
    EXPECT_FALSE(t.exists(victim));
    EXPECT_EQ(t.count(), 3u);
    calls.clear();
    t.tick(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "second", "added"}));
    EXPECT_EQ(t.count(), 2u);

    // Removed between passes, and everything cleared: nothing fires; new entries do.
    calls.clear();
    t.remove(self);
    t.tick(0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    t.clear();
    t.clear();
    t.tick(0.1f);
    EXPECT_EQ(t.count(), 0u);
    t.add(0, 2, [&] { calls.push_back("fresh"); });
    calls.clear();
    for (int i = 0; i < 3; ++i) t.tick(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"fresh", "fresh"}));
    EXPECT_EQ(t.count(), 0u);
}
