// The shared game timer loop: joining at the next tick, intervals in game time, loop
// counts, owners, removals, throwing callbacks; and its 16 ms framework timer in mgrGame
// (elapsed cap, time scale, pause).
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "StateWorld.h"
#include "game/state/GameTimerLoop.h"
#include "game/state/mgrGame.h"

using colony::test::StateWorld;

namespace {

struct TimerLoop : StateWorld {
    // A loop of its own, ticked by hand, so game time moves only when a test says so. The tests
    // that go through `mgrGame` use its shared loop instead.
    GameTimerLoop loop;
    engine::GameObject* owner = nullptr;

    void SetUp() override {
        StateWorld::SetUp();
        owner = engine::GameObject::create("owner");
    }
    // An entry of `dur` ms owned by `owner`, logging each call's argument into `calls`.
    TimerDataStruct entry(float dur, std::vector<float>& calls, float firstWait = 0) {
        TimerDataStruct d;
        d.caller = owner;
        d.dur = dur;
        // The wait before the first call is separate from the interval: 0 makes the entry due at
        // its first tick, and `dur` applies from then on.
        d.nextExecLeftTime = firstWait;
        d.timerCall = [&calls](float ms) { calls.push_back(ms); };
        return d;
    }
    void ticks(int n, float ms = 16, float scale = 1) {
        for (int i = 0; i < n; ++i) loop.tick(ms, scale);
    }
};

TEST_F(TimerLoop, EntriesGetRunningUidsAndAtLeast16MsAndJoinAtTheNextTick) {
    std::vector<float> a, b;
    // `add` writes the uid and the raised interval back into the caller's struct, which the checks
    // below read.
    TimerDataStruct ea = entry(5, a);
    EXPECT_EQ(loop.add(ea), "1");
    EXPECT_EQ(ea.uId, "1");
    EXPECT_EQ(ea.dur, 16) << "raised to the 16 ms minimum";
    TimerDataStruct eb = entry(100, b);
    EXPECT_EQ(loop.add(eb), "2");
    EXPECT_EQ(loop.waitingCount(), 2u);
    EXPECT_EQ(loop.runningCount(), 0u);

    loop.tick(16, 1);
    EXPECT_EQ(loop.runningCount(), 2u);
    EXPECT_EQ(a, (std::vector<float>{32})) << "a first call due at once happens at the first tick (16 over + 16)";
    ASSERT_EQ(b.size(), 1u);
    // Each call re-arms with the full interval and drops the overshoot. After the first call 100
    // ms are left; six ticks take 96 and leave 4, and the seventh goes 12 past zero, so the
    // argument is 100 + 12 = 112. For the 16 ms entry the remainder reaches exactly 0 each tick,
    // which already counts as due.
    ticks(6);  // 96 ms after b's first call
    EXPECT_EQ(b.size(), 1u);
    ticks(1);  // 112 ms
    ASSERT_EQ(b.size(), 2u);
    EXPECT_FLOAT_EQ(b[1], 112) << "the argument is the time since it was armed, overshoot included";
    EXPECT_EQ(a.size(), 8u) << "a 16 ms entry runs once per tick";
}

TEST_F(TimerLoop, EntriesAddedDuringATickJoinAtTheNextOne) {
    std::vector<float> inner;
    int outerCalls = 0;
    TimerDataStruct outer;
    outer.caller = owner;
    outer.loopCount = 1;
    // Adding from inside a callback puts the entry on the waiting list, so the pass in progress
    // does not see it.
    outer.timerCall = [&](float) {
        ++outerCalls;
        TimerDataStruct in = entry(16, inner);
        loop.add(in);
    };
    loop.add(outer);
    loop.tick(16, 1);
    EXPECT_EQ(outerCalls, 1);
    EXPECT_TRUE(inner.empty()) << "not called in the tick that added it";
    EXPECT_EQ(loop.waitingCount(), 1u);
    loop.tick(16, 1);
    EXPECT_EQ(inner.size(), 1u);
}

// The scale multiplies the time taken off an entry on each tick; it does not change the interval
// or the number of ticks. At scale 0 an entry due at once still runs, since its remaining time is
// already 0, but then it is re-armed to 96 and never gets closer.
TEST_F(TimerLoop, TimeScaleAppliesUnlessIgnored) {
    struct Case {
        const char* name;
        float scale;
        bool ignore;
        float firstWait;
        int ticks;
        size_t calls;
    } cases[] = {
        {"scale 0 stands still", 0, false, 96, 50, 0},
        {"scale 0, first call due at once, runs once", 0, false, 0, 50, 1},
        {"scale 0 ignored", 0, true, 96, 50, 8},              // 800 ms of real time, every 96 ms
        {"scale 2 runs twice as fast", 2, false, 0, 63, 21},  // at once, then every 3 ticks
        {"scale 2 ignored", 2, true, 0, 63, 11},              // at once, then every 6 ticks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameTimerLoop l;
        std::vector<float> calls;
        TimerDataStruct d = entry(96, calls, c.firstWait);
        d.bIgnoreTimeScale = c.ignore;
        l.add(d);
        // For 63 ticks at scale 2, each tick takes 32 ms and 96 ms last 3 ticks: one call at tick
        // 1, then 62 / 3 = 20 more, 21 in all. With the scale ignored 96 ms last 6 ticks, which
        // gives 1 + 62 / 6 = 11.
        for (int i = 0; i < c.ticks; ++i) l.tick(16, c.scale);
        EXPECT_EQ(calls.size(), c.calls);
    }
}

TEST_F(TimerLoop, CountedEntryMakesExactlyItsCallsAndStopsTwoTicksAfterTheLast) {
    std::vector<int> callTicks;
    int stopTick = -1, tickNo = 0;
    TimerDataStruct d;
    d.caller = owner;
    d.dur = 500;
    d.loopCount = 3;
    d.timerCall = [&](float) { callTicks.push_back(tickNo); };
    d.stopCall = [&] { stopTick = tickNo; };
    loop.add(d);
    // `tickNo` is declared outside the loop because both callbacks record it. The calls fall on
    // ticks 1, 33 and 65 (500 / 16 = 31.25, rounded up to 32) and the stop on tick 67, so 100
    // ticks leave room to catch a fourth call.
    for (tickNo = 1; tickNo <= 100; ++tickNo) loop.tick(16, 1);
    ASSERT_EQ(callTicks.size(), 3u);
    EXPECT_EQ(callTicks[0], 1);
    EXPECT_EQ(callTicks[1] - callTicks[0], 32) << "500 ms at 16 ms a tick: 32 ticks";
    EXPECT_EQ(stopTick, callTicks[2] + 2);
    EXPECT_EQ(loop.runningCount(), 0u);
}

TEST_F(TimerLoop, ByParamAndCallLaterThroughMgrGame) {
    std::vector<float> f;
    int g = 0;
    // The last argument asks for a first call at once, and 3 is the number of calls; they come at
    // ticks 1, 33 and 65.
    mgrGame::addTimerLoopCallByParam(owner, [&](float ms) { f.push_back(ms); }, [&] { ++g; }, 500, 3, true);
    std::vector<float> later;
    mgrGame::callLater(800, [&](float ms) { later.push_back(ms); }, owner);
    auto& l = mgrGame::timerLoop();
    // 40 ticks are 640 ms: past the second call at tick 33, but short of the 800 ms, which need 50
    // ticks.
    for (int i = 0; i < 40; ++i) l.tick(16, 1);
    EXPECT_EQ(f.size(), 2u) << "first at once, then after 500 ms";
    EXPECT_EQ(later.size(), 0u);
    for (int i = 0; i < 20; ++i) l.tick(16, 1);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_GE(later[0], 800) << "called with at least the requested time";
    // Far beyond the third call, to show that neither entry runs again once its calls are used up
    // and that the stop callback comes once.
    for (int i = 0; i < 100; ++i) l.tick(16, 1);
    EXPECT_EQ(f.size(), 3u);
    EXPECT_EQ(later.size(), 1u);
    EXPECT_EQ(g, 1);
    EXPECT_EQ(l.runningCount(), 0u);
}

TEST_F(TimerLoop, CallLaterWaitsWhilePausedAndNeverRunsForAGoneOwner) {
    auto* other = engine::GameObject::create("other");
    int kept = 0, dropped = 0;
    mgrGame::callLater(100, [&](float) { ++kept; }, owner);
    mgrGame::callLater(100, [&](float) { ++dropped; }, other);
    auto& l = mgrGame::timerLoop();
    // 1600 ms of real time pass, sixteen times the requested delay, but at scale 0 none of it
    // counts.
    for (int i = 0; i < 100; ++i) l.tick(16, 0);
    EXPECT_EQ(kept, 0) << "never while the time scale is 0";
    host->destroy(other, true);
    // 160 ms at normal speed is enough for the 100 ms wait, so only the missing owner can keep the
    // second call from happening.
    for (int i = 0; i < 10; ++i) l.tick(16, 1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

TEST_F(TimerLoop, OwnerlessAndOrphanedEntriesEndWithoutAFurtherCall) {
    std::vector<float> none, orphan;
    int noneStops = 0, orphanStops = 0;
    TimerDataStruct d = entry(16, none);
    // Clears the owner that `entry` filled in. Such an entry is accepted by `add`, but it ends
    // without a call and still gets its `stopCall`.
    d.caller.reset();
    d.stopCall = [&] { ++noneStops; };
    loop.add(d);
    auto* dying = engine::GameObject::create("dying");
    TimerDataStruct o = entry(16, orphan);
    o.caller = dying;
    o.stopCall = [&] { ++orphanStops; };
    loop.add(o);

    loop.tick(16, 1);
    EXPECT_TRUE(none.empty()) << "an entry without owner is never called";
    EXPECT_EQ(orphan.size(), 1u);
    host->destroy(dying, true);
    // Several ticks, because an entry is removed some ticks after its end is noticed; the counts
    // also show that `stopCall` does not repeat.
    ticks(3);
    EXPECT_EQ(orphan.size(), 1u);
    EXPECT_EQ(noneStops, 1);
    EXPECT_EQ(orphanStops, 1);
    EXPECT_EQ(loop.runningCount(), 0u);
}

TEST_F(TimerLoop, StopIsOneRemovalAtTheNextTickAndCancelsAnEntryNotYetJoined) {
    std::vector<float> running, waiting;
    int runningStops = 0, waitingStops = 0;
    TimerDataStruct r = entry(16, running);
    r.stopCall = [&] { ++runningStops; };
    std::string ru = loop.add(r);
    loop.tick(16, 1);

    TimerDataStruct w = entry(16, waiting);
    w.stopCall = [&] { ++waitingStops; };
    std::string wu = loop.add(w);
    // The entry is still waiting. The request is kept until the next tick, where it cancels the
    // entry before a first call, and `stopCall` runs all the same.
    loop.stop(wu);
    loop.stop(ru);
    loop.stop(ru);
    // None of these is the uid of an entry here, which are "1" and "2"; such requests must pass
    // without effect.
    loop.stop("");
    loop.stop("999");
    loop.stop("01");
    loop.tick(16, 1);
    EXPECT_EQ(runningStops, 1) << "two requests, one removal";
    EXPECT_EQ(waitingStops, 1);
    EXPECT_TRUE(waiting.empty()) << "a stopped entry never runs";
    // Still the one call from before the stop: removals are carried out ahead of the calls of the
    // same tick.
    EXPECT_EQ(running.size(), 1u);
    EXPECT_EQ(loop.runningCount(), 0u);
    EXPECT_EQ(loop.find(ru), nullptr);
}

TEST_F(TimerLoop, RemovalsRunLastRequestFirstAndAStoppedEntryMakesNoFurtherCall) {
    std::vector<std::string> order;
    std::vector<float> a, b;
    TimerDataStruct ea = entry(16, a);
    ea.stopCall = [&] { order.push_back("a"); };
    std::string ua = loop.add(ea);
    TimerDataStruct eb = entry(16, b);
    eb.stopCall = [&] { order.push_back("b"); };
    std::string ub = loop.add(eb);
    // A third entry, visited before b, stops b and a during the pass.
    TimerDataStruct stopper;
    stopper.caller = owner;
    stopper.loopCount = 1;
    stopper.timerCall = [&](float) {
        // The requests are made b first, then a, and the removal order checked below is the
        // reverse.
        loop.stop(ub);
        loop.stop(ua);
    };
    loop.tick(16, 1);
    EXPECT_EQ(a.size(), 1u);
    loop.add(stopper);
    loop.tick(16, 1);  // stopper joins after a and b: a and b run, then are stopped
    EXPECT_EQ(a.size(), 2u);
    loop.tick(16, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"})) << "last request first";
    // Both made one call in each of the first two ticks and none in the third, although they were
    // due again: the removal comes first.
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 2u);
}

TEST_F(TimerLoop, AThrowingEntryIsLoggedWithItsUidAndDoesNotStopTheOthers) {
    int throws = 0;
    std::vector<float> after;
    TimerDataStruct bad;
    bad.caller = owner;
    bad.dur = 32;
    bad.timerCall = [&](float) {
        ++throws;
        throw std::runtime_error("boom");
    };
    std::string uid = loop.add(bad);
    TimerDataStruct good = entry(16, after);
    loop.add(good);
    // With an interval of 32 ms the entry is due at ticks 1 and 3, which gives two throws in four
    // ticks. A throw that skipped the re-arming would leave it due at every tick and give four.
    ticks(4);
    EXPECT_EQ(after.size(), 4u) << "the entry after it still runs every tick";
    EXPECT_EQ(throws, 2) << "re-armed as usual: every 32 ms, not every tick";
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "entry " + uid + " threw: boom")) << log->dump();
    EXPECT_EQ(log->count("threw"), 1) << "further errors within a second are counted, not logged";
}

// ---- mgrGame's framework timer ----

struct GameLoop : StateWorld {
    // Here the loop is not ticked by hand: the `mgrGame` component drives the shared loop from its
    // own 16 ms timer as the host advances frames. The extra frame lets the component start before
    // a test adds entries.
    void SetUp() override {
        StateWorld::SetUp();
        mainObject()->addComponent<mgrGame>();
        frames(1);
        owner = engine::GameObject::create("owner");
    }
    engine::GameObject* owner = nullptr;
};

TEST_F(GameLoop, LongFrameCountsAtMostOneSecond) {
    std::vector<float> calls;
    mgrGame::addTimerLoopCallByParam(owner, [&](float ms) { calls.push_back(ms); }, nullptr, 100, 0, false);
    // The entry must have joined before the long frame, or that frame's time would not be counted
    // against it.
    frames(1);  // joins
    // Three seconds hold thirty intervals of 100 ms. The elapsed time is cut to 1000 ms and missed
    // intervals are not made up, so there is a single call with about 1000 as its argument.
    host->step(3.0f);
    ASSERT_EQ(calls.size(), 1u) << "one call, not thirty";
    EXPECT_NEAR(calls[0], 1000, 20) << "the elapsed cap (plus the frame before it)";
}

TEST_F(GameLoop, TicksEvery16MsOfRealTimeAndFollowTheTimeScale) {
    std::vector<float> game, real;
    mgrGame::addTimerLoopCallByParam(owner, [&](float ms) { game.push_back(ms); }, nullptr, 1000, 0, false);
    TimerDataStruct d;
    d.caller = owner;
    d.dur = 1000;
    // Set by hand to match the `false` passed above: both entries wait a full interval before
    // their first call.
    d.nextExecLeftTime = 1000;
    d.bIgnoreTimeScale = true;
    d.timerCall = [&](float ms) { real.push_back(ms); };
    mgrGame::addTimerLoopCall(std::move(d));
    engine::Time::setTimeScale(2);
    // At scale 2 a 1000 ms interval takes about 0.5 s, so 2.2 s hold four calls, against two for
    // the entry on real time. The extra 0.2 s absorbs the overshoot of each interval, which grows
    // from call to call.
    seconds(2.2f);
    EXPECT_EQ(game.size(), 4u) << "every ~500 ms of real time at scale 2";
    EXPECT_EQ(real.size(), 2u);
    engine::Time::setTimeScale(0);
    seconds(2);
    EXPECT_EQ(game.size(), 4u) << "stands still while the game is paused";
    EXPECT_EQ(real.size(), 4u);
}

TEST_F(GameLoop, PauseEventDropsTheTimeOfItsTicks) {
    std::vector<float> calls;
    mgrGame::addTimerLoopCallByParam(owner, [&](float ms) { calls.push_back(ms); }, nullptr, 200, 0, false);
    // Paused before the new entry has joined, so it stays on the waiting list for the whole
    // second.
    mgrGame::pauseEvent();
    seconds(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(mgrGame::timerLoop().runningCount(), 0u) << "no merge while paused";
    mgrGame::resumeEvent();
    seconds(0.1f);
    EXPECT_TRUE(calls.empty()) << "the paused second does not count";
    // 0.1 s and 0.15 s since the resume make 0.25 s: enough for one 200 ms interval, too short for
    // a second.
    seconds(0.15f);
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
