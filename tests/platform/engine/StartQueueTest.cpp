// The start pass: components that wait (inactive object, disabled) start in the order they
// were added, in the first frame after they became active and enabled, however many idle
// frames passed and whatever made them startable; changes made by start() calls during the
// pass take effect as the pass reaches them. Once started, they update, late update and draw
// in creation order among the others, however late they started.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/World.h"

using colony::test::World;

namespace {

std::vector<std::string> g_started;

struct Starter : engine::Component {
    explicit Starter(std::string t) : tag(std::move(t)) {}
    std::string tag;
    std::function<void()> onStart;
    void start() override {
        g_started.push_back(tag);
        if (onStart) std::exchange(onStart, nullptr)();
    }
};

// Runs its action once, in update or late update.
struct Actor : engine::Component {
    std::function<void()> inUpdate, inLate;
    void update() override {
        if (inUpdate) std::exchange(inUpdate, nullptr)();
    }
    void lateUpdate() override {
        if (inLate) std::exchange(inLate, nullptr)();
    }
};

Starter* starter(engine::GameObject* go, std::string tag) { return go->addComponent<Starter>(std::move(tag)); }

// Notes each of its per-frame calls in its phase's list.
struct Stepper : engine::Component {
    struct Calls {
        std::vector<std::string> update, late, gui;
    };
    Stepper(std::string t, Calls& c) : tag(std::move(t)), calls(c) {}
    std::string tag;
    Calls& calls;
    void update() override { calls.update.push_back(tag); }
    void lateUpdate() override { calls.late.push_back(tag); }
    void onGUI() override { calls.gui.push_back(tag); }
};

using Names = std::vector<std::string>;

class StartQueue : public World {
protected:
    void SetUp() override {
        World::SetUp();
        g_started.clear();
    }
    // Steps one frame and returns what started in it.
    Names frame() {
        g_started.clear();
        frames(1);
        return std::exchange(g_started, {});
    }
};

}  // namespace

TEST_F(StartQueue, WaitingComponentsStartInOrderOnceStartableAfterIdleFrames) {
    auto* off = engine::GameObject::create("off");
    off->setActive(false);
    auto* w1 = starter(off, "w1");  // never woken: its object was inactive
    auto* plain = engine::GameObject::create("plain");
    auto* w2 = starter(plain, "w2");
    w2->setEnabled(false);
    auto* hiddenParent = engine::GameObject::create("hiddenParent");
    hiddenParent->setActive(false);
    auto* moved = engine::GameObject::create("moved", hiddenParent);
    starter(moved, "w3");
    auto* built = engine::GameObject::create("built");
    starter(built, "w4");  // woken now, hidden before its first frame
    built->setActive(false);
    auto* late = engine::GameObject::create("late");
    late->setActive(false);
    starter(late, "w5");
    auto* flicker = engine::GameObject::create("flicker");
    auto* w6 = starter(flicker, "w6");
    w6->setEnabled(false);
    auto* actor = engine::GameObject::create("actor")->addComponent<Actor>();
    starter(engine::GameObject::create("first"), "s");

    EXPECT_EQ(frame(), Names{"s"});
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(), Names{}) << "idle frame " << i;

    // Enabled and disabled again between frames: still waiting.
    w6->setEnabled(true);
    w6->setEnabled(false);
    EXPECT_EQ(frame(), Names{});
    EXPECT_EQ(frame(), Names{});

    // Each way of becoming startable on its own, after idle frames.
    host->beginBuild();
    built->setActive(true);  // no awake or enable while building; already woken, so it starts
    host->endBuild();
    EXPECT_EQ(frame(), Names{"w4"});
    EXPECT_EQ(frame(), Names{});
    w2->setEnabled(true);
    EXPECT_EQ(frame(), Names{"w2"});
    EXPECT_EQ(frame(), Names{});
    moved->transform().setParent(nullptr);
    EXPECT_EQ(frame(), Names{"w3"});
    EXPECT_EQ(frame(), Names{});
    off->setActive(true);
    EXPECT_TRUE(w1->awoken());
    EXPECT_EQ(frame(), Names{"w1"});
    EXPECT_EQ(frame(), Names{});

    // Made startable after this frame's start pass: starts in the next frame.
    actor->inLate = [&] { late->setActive(true); };
    EXPECT_EQ(frame(), Names{});
    EXPECT_EQ(frame(), Names{"w5"});
    actor->inUpdate = [&] { w6->setEnabled(true); };
    EXPECT_EQ(frame(), Names{});
    EXPECT_EQ(frame(), Names{"w6"});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), Names{});
}

TEST_F(StartQueue, ChangesMadeByStartCallsTakeEffectWhereThePassIs) {
    auto* root = engine::GameObject::create("root");
    auto* e1 = starter(root, "e1");  // before the acting one, disabled
    e1->setEnabled(false);
    auto* s = starter(root, "s");
    auto* hidden = engine::GameObject::create("hidden");
    hidden->setActive(false);
    starter(hidden, "e2");                           // after it, inactive
    auto* gone = starter(root, "gone");              // destroyed at once by s
    auto* deferred = starter(root, "deferred");      // destroyed at the end of the frame by s
    auto* switchedOff = starter(root, "switchedOff");  // disabled by s
    auto* tail = starter(root, "tail");
    engine::Ref<engine::Component> goneRef(gone), deferredRef(deferred);

    Starter* added = nullptr;
    s->onStart = [&] {
        e1->setEnabled(true);     // already passed: next frame
        hidden->setActive(true);  // not reached yet: this frame
        engine::destroyImmediate(gone);
        engine::destroy(deferred);
        switchedOff->setEnabled(false);
        added = starter(root, "added");  // queued during the pass: next frame, after e1
        added->onStart = [&] { starter(root, "added2"); };
    };
    tail->onStart = [&] { switchedOff->setEnabled(true); };  // after it was passed over

    EXPECT_EQ(frame(), (Names{"s", "e2", "deferred", "tail"}));
    EXPECT_FALSE(goneRef);
    EXPECT_FALSE(deferredRef);
    EXPECT_EQ(frame(), (Names{"e1", "switchedOff", "added"}));
    EXPECT_EQ(frame(), Names{"added2"});
    EXPECT_EQ(frame(), Names{});
    EXPECT_TRUE(added->started());
}

TEST_F(StartQueue, DestroyedWhileWaitingNeverStartsAndLeavesTheOthersInOrder) {
    std::vector<engine::GameObject*> pool;
    for (int i = 0; i < 6; ++i) {
        auto* go = engine::GameObject::create("pooled");
        go->setActive(false);
        starter(go, "p" + std::to_string(i));
        pool.push_back(go);
    }
    EXPECT_EQ(frame(), Names{});
    engine::destroyImmediate(pool[1]);
    engine::destroy(pool[3]);
    EXPECT_EQ(frame(), Names{});
    // A component added to a live object while the others wait starts alone.
    starter(engine::GameObject::create("fresh"), "fresh");
    EXPECT_EQ(frame(), Names{"fresh"});
    for (int i : {5, 0, 4, 2}) pool[static_cast<size_t>(i)]->setActive(true);
    EXPECT_EQ(frame(), (Names{"p0", "p2", "p4", "p5"}));
}

TEST_F(StartQueue, ComponentsThatStartLateStepInCreationOrder) {
    Stepper::Calls calls;
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 7; ++i) {
        auto* go = engine::GameObject::create("o" + std::to_string(i));
        if (i % 2) go->setActive(false);  // o1, o3, o5 wait
        go->addComponent<Stepper>("s" + std::to_string(i), calls);
        objects.push_back(go);
    }
    auto* disabled = objects[6]->getComponent<Stepper>();
    disabled->setEnabled(false);
    auto expectAll = [&](const Names& want, const char* when) {
        EXPECT_EQ(calls.update, want) << when;
        EXPECT_EQ(calls.late, want) << when;
        EXPECT_EQ(calls.gui, want) << when;
        calls = {};
    };
    frames(1);
    expectAll({"s0", "s2", "s4"}, "first frame");

    objects[5]->setActive(true);
    frames(1);
    expectAll({"s0", "s2", "s4", "s5"}, "s5 started");
    objects[1]->setActive(true);
    disabled->setEnabled(true);
    frames(1);
    expectAll({"s0", "s1", "s2", "s4", "s5", "s6"}, "s1 and s6 started");
    // Started, then inactive and back: it keeps its place.
    objects[1]->setActive(false);
    objects[3]->setActive(true);
    frames(1);
    expectAll({"s0", "s2", "s3", "s4", "s5", "s6"}, "s1 hidden, s3 started");
    objects[1]->setActive(true);
    auto* late = engine::GameObject::create("late")->addComponent<Stepper>("late", calls);
    engine::destroyImmediate(objects[2]);
    frames(1);
    expectAll({"s0", "s1", "s3", "s4", "s5", "s6", "late"}, "s1 back, s2 gone, late added");
    EXPECT_TRUE(late->started());
}
