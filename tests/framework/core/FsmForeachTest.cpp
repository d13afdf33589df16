/*
 * Checks a state machine that switches either at its next update or at once, and two containers
 * whose walks can drop entries on the way. State callbacks write to a shared trace, so the order
 * of enter, exec and leave is compared as text. Both containers walk from the last entry to the
 * first, which the expected visiting orders rely on.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/ForeachContainer.h"
#include "framework/core/SimpleFSM.h"
#include "support/World.h"

namespace {

using colony::test::World;

class Fsm : public World {
protected:
    std::vector<std::string> trace;
    void add(SimpleFSM& fsm, const std::string& name) {
        fsm.registerState(
            name,
            [this, name](const std::any& d) {
                // The pointer form of any_cast gives null for a missing or non-int payload instead
                // of throwing, so the number is added only when int data came along.
                auto* v = std::any_cast<int>(&d);
                trace.push_back("enter " + name + (v ? " " + std::to_string(*v) : ""));
            },
            [this, name](float) { trace.push_back("exec " + name); }, [this, name] { trace.push_back("leave " + name); });
    }
};

TEST_F(Fsm, SecondNextStateWinsWithItsData) {
    SimpleFSM fsm;
    add(fsm, "a");
    add(fsm, "b");
    fsm.setNextState("a", 1);
    fsm.setNextState("b", 2);
    // Requests are only stored until updateState, so the second one replaces the first together
    // with its data, and "a" is never entered.
    EXPECT_EQ(fsm.getState(), "None");
    fsm.updateState(0.016f);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter b 2", "exec b"}));
    EXPECT_EQ(fsm.getState(), "b");
    EXPECT_EQ(fsm.getLastState(), "None");
}

TEST_F(Fsm, ImmediateSwitchEntersInsideSetNextStateAndLeavesTheOld) {
    // With true the switch runs inside setNextState. No updateState follows, so the trace holds no
    // exec line.
    SimpleFSM fsm(true);
    add(fsm, "a");
    add(fsm, "b");
    fsm.setNextState("a");
    EXPECT_EQ(trace, (std::vector<std::string>{"enter a"}));
    fsm.setNextState("b", 5);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter a", "leave a", "enter b 5"}));
    EXPECT_EQ(fsm.getLastState(), "a");
}

TEST_F(Fsm, BusyUnknownOverrideAndDispose) {
    SimpleFSM fsm;
    add(fsm, "a");
    // The two null callbacks are allowed: "b" is entered and updated without them.
    fsm.registerState("b", nullptr, nullptr, [&] { fsm.setNextState("a"); });  // switches during a switch
    fsm.setNextState("nope");
    EXPECT_TRUE(log->contains("FSM.setNextState[nope is not exist."));
    fsm.setNextState("b");
    fsm.updateState(0);
    fsm.setNextState("a");
    fsm.updateState(0);  // b's leave asks for a while switching
    EXPECT_TRUE(log->contains("FSM.setNextState[a is busy."));
    add(fsm, "a");
    EXPECT_TRUE(log->contains("警告] FSMObject.registerState state override!a"));
    fsm.dispose();
    trace.clear();
    fsm.updateState(0);
    EXPECT_TRUE(trace.empty());
}

struct Item : IAutoRemove {
    explicit Item(std::string n, bool r = false) : name(std::move(n)), remove(r) {}
    bool autoRemove() const override { return remove; }
    std::string name;
    bool remove;
};

TEST_F(World, ForeachWalkDropsAutoRemovedEntriesAndVisitsTheRest) {
    auto a = std::make_shared<Item>("a"), b = std::make_shared<Item>("b", true), c = std::make_shared<Item>("c");
    ForeachContainer<std::shared_ptr<Item>> box;
    std::vector<std::string> visited, removed;
    box.onForeach = [&](std::shared_ptr<Item>& i) { visited.push_back(i->name); };
    box.onRemove = [&](std::shared_ptr<Item>& i) { removed.push_back(i->name); };
    box.Add(a);
    box.Add(b);
    box.Add(c);
    box.DoForeach();
    // The walk goes c, b, a. Since b answers true to autoRemove, it goes to onRemove and is not
    // visited, and the others keep their order.
    EXPECT_EQ(visited, (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(removed, (std::vector<std::string>{"b"}));
    ASSERT_EQ(box.Count(), 2);
    EXPECT_EQ(box.items()[0], a);
    EXPECT_EQ(box.items()[1], c);

    // Removal and clearing are refused during a walk; additions wait for the next walk.
    visited.clear();
    auto d = std::make_shared<Item>("d");
    box.onForeach = [&](std::shared_ptr<Item>& i) {
        visited.push_back(i->name);
        // Both calls are refused on every visit and only log an error, so the walk does not lose
        // its position.
        box.Remove(a);
        box.RemoveAll();
        if (i == c) box.Add(d);
    };
    box.DoForeach();
    EXPECT_EQ(visited, (std::vector<std::string>{"c", "a"}));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "正在遍历，无法移除对象"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "正在遍历，无法清理容器"));
    // The addition of d made during the visit to c counts by now, although the walk did not visit
    // it.
    EXPECT_EQ(box.Count(), 3);

    removed.clear();
    box.Remove(c);
    EXPECT_EQ(removed, (std::vector<std::string>{"c"}));
    box.RemoveAll();
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(removed.size(), 3u);
}

TEST(ForeachListTest, RemovesEntriesAnsweringTrue) {
    ForeachList<int> list;
    list.assign({1, 2, 3, 4, 5});
    std::vector<int> seen;
    list.onForeach = [&](int& v) {
        seen.push_back(v);
        return v % 2 == 0;
    };
    list.DoForeach();
    EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1}));
    // A removed slot is filled with the last entry, so order is not kept: dropping 4 turns 1 2 3 4
    // 5 into 1 2 3 5, and dropping 2 then gives 1 5 3.
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{1, 5, 3}));
}

}  // namespace
