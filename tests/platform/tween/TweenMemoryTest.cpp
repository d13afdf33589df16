// The tween layer's own memory: callbacks that keep small closures in place, and the free
// lists that flights come from and go back to.
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/tween/TweenAll.h"
#include "support/World.h"

using colony::test::World;

namespace {

// Counts its live copies through a shared counter, and the calls it gets.
struct Probe {
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::shared_ptr<int> calls = std::make_shared<int>(0);
};

}  // namespace

TEST(TweenCallback, SmallAndLargeClosuresCopyMoveAndDieLikeFunctions) {
    Probe p;
    std::array<char, 200> big{};  // too large to be kept in place
    big[199] = 7;
    struct Small {
        std::shared_ptr<int> calls;
        void operator()() const { ++*calls; }
    };
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large closure" : "small closure");
        *p.calls = 0;
        tween::Callback a;
        if (large) a = [calls = p.calls, big] { *calls += big[199]; };
        else a = Small{p.calls};
        const long held = p.calls.use_count();
        ASSERT_TRUE(a);
        tween::Callback b = a;  // a copy holds its own capture
        EXPECT_EQ(p.calls.use_count(), held + 1);
        tween::Callback c = std::move(a);
        EXPECT_FALSE(a);
        EXPECT_EQ(p.calls.use_count(), held + 1);
        b();
        c();
        EXPECT_EQ(*p.calls, large ? 14 : 2);
        b = nullptr;
        EXPECT_FALSE(b);
        EXPECT_EQ(p.calls.use_count(), held);
        c = tween::Callback();
        EXPECT_EQ(p.calls.use_count(), 1) << "every capture released";
    }
    // Empty std::function and null function pointers make empty callbacks; calling an empty
    // one throws as std::function does.
    std::function<void()> none;
    void (*nullFn)() = nullptr;
    EXPECT_FALSE(tween::Callback(none));
    EXPECT_FALSE(tween::Callback(nullFn));
    EXPECT_THROW(tween::Callback()(), std::bad_function_call);
    // A mutable closure keeps its state per copy.
    int seen = 0;
    tween::Callback counter = [n = 0, &seen]() mutable { seen = ++n; };
    tween::Callback other = counter;
    counter();
    counter();
    other();
    EXPECT_EQ(seen, 1);
}

TEST_F(World, TweenCallbackReplacedWhileItRunsFinishesOnItsOwnCaptures) {
    auto* go = engine::GameObject::create("o");
    auto t = tween::move(go->transform(), {1, 0, 0}, 0.1f);
    std::vector<int> order;
    auto captured = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    t->onUpdate([&order, &t, captured] {
        t->onUpdate([&order] { order.push_back(0); });  // replaces this very closure
        for (int v : *captured) order.push_back(v);      // its captures still there
    });
    frames(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(World, FlightsComeFromTheFreeListsAndGoBack) {
    void* a = tween::blocks::take(40);
    tween::blocks::give(a, 40);
    EXPECT_EQ(tween::blocks::take(48), a) << "the same size class";
    void* other = tween::blocks::take(64);
    EXPECT_NE(other, a);
    tween::blocks::give(other, 64);
    tween::blocks::give(a, 48);
    void* large = tween::blocks::take(tween::blocks::kLargest + 1);
    tween::blocks::give(large, tween::blocks::kLargest + 1);

    // A thread other than the lists' own goes to the general allocator, in both directions.
    const size_t waiting = tween::blocks::freeCount();
    void* fromThere = nullptr;
    std::thread([&] {
        EXPECT_EQ(tween::blocks::freeCount(), 0u);
        fromThere = tween::blocks::take(40);
        tween::blocks::give(tween::blocks::take(40), 40);
    }).join();
    tween::blocks::give(fromThere, 40);
    EXPECT_EQ(tween::blocks::freeCount(), waiting + 1);

    // Many flights at once, ended and made again: the lists do not grow past one round.
    std::vector<engine::GameObject*> objs;
    for (int i = 0; i < 200; ++i) objs.push_back(engine::GameObject::create("o"));
    auto round = [&] {
        for (auto* o : objs) {
            auto seq = tween::sequence();
            seq->setTarget(&o->transform(), o->lifeToken());
            seq->append(tween::localJump(o->transform(), {0, 1, 0}, 1, 1, 0.05f));
            seq->join(tween::scale(o->transform(), 2, 0.05f));
            seq->appendCallback([] {});
        }
        seconds(0.2f);
        EXPECT_EQ(tween::Tweens::inst().activeCount(), 0u);
    };
    round();
    const size_t afterOne = tween::blocks::freeCount();
    for (int i = 0; i < 3; ++i) round();
    EXPECT_EQ(tween::blocks::freeCount(), afterOne);
    for (auto* o : objs) EXPECT_EQ(o->transform().localScale(), (engine::Vector3{2, 2, 2}));
}
