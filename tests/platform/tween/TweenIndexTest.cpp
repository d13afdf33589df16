// The manager's per-target queries: targets given after the start, sequences filled after
// the start, nested sequences, and the order in which kill ends several tweens.
#include <string>
#include <vector>

#include "platform/tween/TweenAll.h"
#include "support/World.h"

using colony::test::World;

namespace {
float g_sink = 0;
tween::TweenPtr idle(float seconds) {
    return tween::value(0, 1, seconds, [](float v) { g_sink = v; });
}
}  // namespace

TEST_F(World, TweenQueriesFollowTargetsGivenAfterTheStart) {
    int a = 0, b = 0;
    auto t = idle(1);
    EXPECT_FALSE(tween::isTweening(&a));
    t->setTarget(&a);
    EXPECT_TRUE(tween::isTweening(&a));
    frames(1);
    t->setTarget(&b);  // moved to another target: the first has nothing left
    EXPECT_FALSE(tween::isTweening(&a));
    EXPECT_EQ(tween::kill(&a), 0);
    EXPECT_TRUE(tween::isTweening(&b));
    EXPECT_EQ(tween::kill(&b), 1);
    EXPECT_FALSE(tween::isTweening(&b));
    EXPECT_EQ(tween::kill(&b), 0);
    frames(1);
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 0u);
}

TEST_F(World, TweenQueriesReachIntoSequencesFilledLater) {
    int outer = 0, inner = 0, deep = 0;
    auto seq = tween::sequence();  // already running when its entries arrive (same frame)
    auto child = idle(1);
    child->setTarget(&inner);
    seq->append(child);
    auto nested = tween::sequence();
    auto leaf = idle(1);
    nested->append(leaf);
    seq->join(nested);
    leaf->setTarget(&deep);  // a target given to a tween two levels down
    seq->setTarget(&outer);
    frames(1);
    for (const int* key : {&outer, &inner, &deep}) EXPECT_TRUE(tween::isTweening(key));
    EXPECT_EQ(tween::kill(&deep), 1);
    EXPECT_TRUE(leaf->isNested());
    EXPECT_FALSE(leaf->isActive());
    EXPECT_FALSE(tween::isTweening(&deep));
    EXPECT_TRUE(tween::isTweening(&inner));
    EXPECT_EQ(tween::kill(&outer), 1);  // the whole sequence, counted once
    EXPECT_FALSE(tween::isTweening(&inner));
}

TEST_F(World, KillEndsTweensInTheOrderTheyStarted) {
    int key = 0;
    std::vector<std::string> order;
    std::vector<tween::TweenPtr> keep;
    for (int i = 0; i < 5; ++i) {
        auto t = idle(1);
        t->onKill([&order, i] { order.push_back(std::to_string(i)); });
        keep.push_back(t);
    }
    // Targets given in another order than the starts.
    for (int i : {3, 0, 4, 1, 2}) keep[static_cast<size_t>(i)]->setTarget(&key);
    // One made during a kill callback with the same target is not part of that kill.
    keep[1]->onKill([&] {
        order.push_back("1");
        keep.push_back(idle(1));
        keep.back()->setTarget(&key);
    });
    EXPECT_EQ(tween::kill(&key), 5);
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_TRUE(tween::isTweening(&key));
    EXPECT_EQ(tween::kill(&key, true), 1);
}

TEST_F(World, TweenIndexForgetsTweensThatEndedAndSurvivesManyChurns) {
    std::vector<int> keys(200);
    for (int round = 0; round < 20; ++round) {
        for (auto& k : keys) {
            auto t = idle(0.05f);
            t->setTarget(&k);
        }
        for (size_t i = 0; i < keys.size(); i += 2) tween::kill(&keys[i]);
        frames(1);
    }
    frames(30);
    for (auto& k : keys) EXPECT_FALSE(tween::isTweening(&k));
    EXPECT_EQ(tween::Tweens::inst().activeCount(), 0u);
}
