/*
 * Runs coroutines on a component and checks at which frame each wait lets them go on. The routines
 * report through pointers to locals of the test, so those must outlive the last frame that resumes
 * them. Starting a routine runs its body at once up to the first wait; stepping frames does the
 * rest.
 */
#include <vector>

#include "support/World.h"

using colony::test::World;

namespace {
struct Host : engine::Component {};

engine::Routine steps(std::vector<std::string>* out, bool* flag) {
    out->push_back("begin");
    co_await engine::WaitFrame{};
    out->push_back("frame");
    co_await engine::WaitSeconds{0.5f};
    out->push_back("half-second");
    engine::WaitUntil flagSet{[flag] { return *flag; }};
    co_await flagSet;
    out->push_back("flag");
}

engine::Routine forever(int* count) {
    while (true) {
        ++*count;
        co_await engine::WaitFrame{};
    }
}
}  // namespace

TEST_F(World, RoutineRunsToFirstWaitThenOncePerFrame) {
    auto* h = engine::GameObject::create("h")->addComponent<Host>();
    std::vector<std::string> out;
    bool flag = false;
    h->startRoutine(steps(&out, &flag));
    EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
    frames(1);
    EXPECT_EQ(out.back(), "frame");
    engine::Time::setTimeScale(0);  // waits count real time
    // At 60 frames a second, 29 frames are about 0.483 s, short of the 0.5 s wait; two more pass
    // it with room for rounding.
    frames(29);
    EXPECT_EQ(out.back(), "frame");
    frames(2);
    EXPECT_EQ(out.back(), "half-second");
    frames(3);
    EXPECT_EQ(out.size(), 3u);
    flag = true;
    frames(1);
    EXPECT_EQ(out.back(), "flag");
}

TEST_F(World, RoutineEndsWithItsHost) {
    auto* go = engine::GameObject::create("h");
    auto* h = go->addComponent<Host>();
    int count = 0;
    h->startRoutine(forever(&count));
    frames(3);
    // One count comes from the start itself and three from the frames.
    EXPECT_EQ(count, 4);
    engine::destroy(go);
    frames(3);
    EXPECT_EQ(count, 5);  // the frame of the destroy still ran it
    EXPECT_EQ(host->routines().size(), 0u);
}

namespace {
engine::Routine waitWithCapture(std::string* out) {
    std::string owned(64, 'x');  // heap-allocated capture
    int n = 0;
    // True on the third call, when n reaches 3.
    engine::WaitUntil ready{[owned, &n] { return ++n > 2 && owned.size() == 64; }};
    co_await ready;
    *out = "done";
}
}  // namespace

TEST_F(World, WaitUntilWithCapturingCondition) {
    auto* h = engine::GameObject::create("h")->addComponent<Host>();
    std::string out;
    h->startRoutine(waitWithCapture(&out));
    frames(5);
    EXPECT_EQ(out, "done");
}
