/*
 * Checks the SDK's log switch and logger fan-out, the text of MavError, and the timers. The timer
 * tests advance a World by seconds, by frames or by one long step, and count how often a callback
 * ran. Intervals are checked on frames, so the tests either allow a small range or stop between
 * two due times. Callbacks count into locals by reference, so those locals must live as long as
 * time is being advanced.
 */
#include <stdexcept>

#include "sdk/core/MavError.h"
#include "sdk/core/MavLog.h"
#include "sdk/core/MavTimer.h"
#include "support/World.h"

namespace {

using colony::test::World;

// Stores each call as "level|tag|message", so one comparison checks level, tag, text and order.
// With fail set it throws before storing, so a failed call leaves no line.
struct RecordingLogger : DelegateLogger {
    std::vector<std::string> lines;
    bool fail = false;
    void logInfo(const std::string& tag, const std::string& msg) override { add("I", tag, msg); }
    void logError(const std::string& tag, const std::string& msg) override { add("E", tag, msg); }
    void logWarning(const std::string& tag, const std::string& msg) override { add("W", tag, msg); }
    void add(const char* lvl, const std::string& tag, const std::string& msg) {
        if (fail) throw std::runtime_error("logger down");
        lines.push_back(std::string(lvl) + "|" + tag + "|" + msg);
    }
};

TEST_F(World, MavLogWritesTaggedLinesOnlyWhileSwitchedOn) {
    auto a = std::make_shared<RecordingLogger>();
    auto b = std::make_shared<RecordingLogger>();
    MavLog::addLogger(a);
    MavLog::addLogger(b);

    // Debug is still off here, so the line must reach neither the added loggers nor the engine
    // log.
    MavLog::logInfo("Tools/X", "quiet");
    EXPECT_TRUE(a->lines.empty());
    EXPECT_FALSE(log->contains("quiet"));

    MavLog::setDebug(true);
    MavLog::logInfo("Tools/X", "hello");
    MavLog::logWarning("Tools/X", "careful");
    MavLog::logError("Tools/X", "broken");
    EXPECT_TRUE(log->contains(engine::LogLevel::Info, "MavSDK/Tools/X: hello"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "MavSDK/Tools/X: careful"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "MavSDK/Tools/X: broken"));
    // Loggers get the bare tag and a level word before the message, while the engine log gets the
    // "MavSDK/" prefix and the plain message.
    std::vector<std::string> want = {"I|Tools/X|info:hello", "W|Tools/X|warning:careful", "E|Tools/X|error:broken"};
    EXPECT_EQ(a->lines, want);
    EXPECT_EQ(b->lines, want);

    // A throwing logger ends the call: later loggers get nothing, the caller goes on.
    a->fail = true;
    EXPECT_NO_THROW(MavLog::logInfo("Tools/X", "again"));
    // b was added after a, so the throw from a keeps the fourth line from it and its count stays
    // at 3. The engine log still has that line.
    EXPECT_EQ(b->lines.size(), 3u);
    EXPECT_TRUE(log->contains("MavSDK/Tools/X: again"));
}

TEST(MavErrorText, PrintsCodeAndMessageOnly) {
    EXPECT_EQ(MavError(3, "").toString(), "code:3 errMsg:");
    MavError e(-2, "no fill", "MavAdvDemo");
    // The third argument is available only through desc() and is left out of the printed text.
    EXPECT_EQ(e.toString(), "code:-2 errMsg:no fill");
    EXPECT_EQ(e.desc(), "MavAdvDemo");
}

TEST_F(World, MavTimerLoopRunsOnRealTimeAtTimeScaleZero) {
    engine::Time::setTimeScale(0);
    int calls = 0;
    auto t = MavTimer::callLoop(0.1f, [&] { ++calls; });
    seconds(1.0f);
    // Ten intervals fit in one second, but firing waits for a frame, so the last one may fall just
    // outside.
    EXPECT_GE(calls, 9);
    EXPECT_LE(calls, 10);
    t->stop();
    seconds(0.5f);
    EXPECT_LE(calls, 10);
}

TEST_F(World, MavTimerFiresAtMostOncePerFrame) {
    int calls = 0;
    auto t = MavTimer::callLoopFrame([&] { ++calls; });
    frames(5);
    EXPECT_EQ(calls, 5);
    // A long frame does not catch up.
    host->step(1.0f);
    EXPECT_EQ(calls, 6);
    auto slow = MavTimer::callLoop(0.1f, [&] { ++calls; });
    host->step(1.0f);
    // From 6, the frame loop adds one and the 0.1 s loop adds one, giving 8. Catching up on missed
    // intervals would have added ten for the slow loop.
    EXPECT_EQ(calls, 8) << "a 1 s frame fires the 0.1 s loop once";
    host->step(1.0f);
    EXPECT_EQ(calls, 10);
}

TEST_F(World, MavTimerRepeatCountsAndTimerArgument) {
    int calls = 0;
    MavTimer* seen = nullptr;
    auto t = MavTimer::callLoop(0.1f, 3, [&](MavTimer& self) {
        ++calls;
        seen = &self;
    });
    seconds(1.0f);
    EXPECT_EQ(calls, 3);
    // The callback receives the very timer the caller holds, not a copy.
    EXPECT_EQ(seen, t.get());
    EXPECT_FALSE(t->running());
    // A finished timer may be started again.
    t->start();
    seconds(1.0f);
    // Starting again renews the repeat count: three more calls bring 3 to 6.
    EXPECT_EQ(calls, 6);
}

TEST_F(World, MavTimerKeepsRunningWithoutTheCallersHandle) {
    int calls = 0;
    // The returned handle is dropped at once, so the timer must be kept alive elsewhere while it
    // runs.
    MavTimer::callLoop(0.1f, [&] { ++calls; });
    seconds(0.5f);
    EXPECT_GE(calls, 4);
}

TEST_F(World, MavTimerStartTwiceRegistersOneEntry) {
    int calls = 0;
    // The final false leaves the timer idle until start() is called.
    auto t = MavTimer::create(0.1f, 0, [&] { ++calls; }, nullptr, false);
    seconds(0.5f);
    EXPECT_EQ(calls, 0);
    t->start();
    seconds(0.05f);
    t->start();  // no restart, no reset of the elapsed time
    // 0.05 s plus 0.0667 s passes the 0.1 s interval once. Had the second start reset the elapsed
    // time, only 0.0667 s would have counted and nothing would fire.
    seconds(0.0667f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(MavTimerService::inst()->count(), 1u);
}

TEST_F(World, MavTimerOwnerDestroyedBeforeFiringKillsTheTimer) {
    auto* owner = engine::GameObject::create("owner");
    int calls = 0;
    auto t = MavTimer::callLater(2.0f, [&] { ++calls; }, owner);
    seconds(1.0f);
    // The owner goes after 1 s of a 2 s delay. The timer then dies for good: a later start() only
    // logs a warning.
    engine::destroy(owner);
    seconds(2.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(t->dead());
    EXPECT_FALSE(t->running());
    t->start();
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "Timer已失效"));
    seconds(3.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(World, MavTimerLoopWithLiveOwnerRunsAndStopsWhenOwnerGoes) {
    auto* owner = engine::GameObject::create("owner");
    int calls = 0;
    auto t = MavTimer::callLoop(0.1f, [&] { ++calls; }, owner);
    // Stopping at 0.55 s, midway between the fifth and sixth firing, keeps frame rounding from
    // changing the count.
    seconds(0.55f);
    EXPECT_EQ(calls, 5);
    engine::destroy(owner);
    seconds(1.0f);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(t->dead());
}

TEST_F(World, MavTimerThrowingCallbackIsLoggedAndOthersRun) {
    int other = 0;
    // Created before the good timer, so its exception would show up as missing calls in other. It
    // also stays running after throwing.
    auto bad = MavTimer::callLoop(0.1f, [] { throw std::runtime_error("boom"); });
    auto good = MavTimer::callLoop(0.1f, [&] { ++other; });
    seconds(0.35f);
    EXPECT_EQ(other, 3);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "boom"));
    EXPECT_TRUE(bad->running());
}

TEST_F(World, MavTimersRunOnTheirOwnServiceNotTheUiOne) {
    int calls = 0;
    auto t = MavTimer::callLoop(0.1f, [&] { ++calls; });
    EXPECT_EQ(ui::Timers::inst().count(), 0u);
    // Clearing the UI timers must not touch this one, which still fires at 0.1 s and 0.2 s.
    ui::Timers::inst().clear();
    seconds(0.25f);
    EXPECT_EQ(calls, 2);
}

}  // namespace
