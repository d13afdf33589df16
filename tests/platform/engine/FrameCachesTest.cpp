// What the frame keeps between frames: the cached active state of the hierarchy, the lists
// of components that update or draw, hooks and timers run in place while they add and
// remove.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/WallClock.h"
#include "platform/ui/TimerService.h"
#include "support/World.h"

using colony::test::World;

namespace {

struct Counting : engine::Component {
    int updates = 0, lates = 0;
    void update() override { ++updates; }
    void lateUpdate() override { ++lates; }
};
struct Quiet : engine::Component {};

// Draws its name into a shared list; the drawer named `acting` does its `act` during its
// first draw.
struct NamedDrawer : engine::Component {
    NamedDrawer(std::string n, std::vector<std::string>& out) : name(std::move(n)), drawn(out) {}
    std::string name;
    std::vector<std::string>& drawn;
    std::function<void()> act;
    void onGUI() override {
        drawn.push_back(name);
        if (act) std::exchange(act, nullptr)();
    }
};

bool walkedActive(const engine::GameObject* g) {
    for (const engine::GameObject* p = g; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return g->alive();
}

}  // namespace

TEST_F(World, ActiveInHierarchyFollowsActivationAndReparenting) {
    auto* a = engine::GameObject::create("a");
    auto* b = engine::GameObject::create("b", a);
    auto* c = engine::GameObject::create("c", b);
    auto* d = engine::GameObject::create("d");
    auto* e = engine::GameObject::create("e", d);
    std::vector<engine::GameObject*> all{a, b, c, d, e};
    auto check = [&](const char* step) {
        for (auto* g : all) EXPECT_EQ(g->activeInHierarchy(), walkedActive(g)) << step << " " << g->name();
    };
    check("start");
    b->setActive(false);
    check("b off");
    c->transform().setParent(&e->transform());
    check("c under e");
    d->setActive(false);
    check("d off");
    c->setActive(false);
    d->setActive(true);
    check("c off, d on");
    c->transform().setParent(&a->transform());
    c->setActive(true);
    check("c back under a");
    auto* f = engine::GameObject::create("f", b);  // made under an inactive parent
    all.push_back(f);
    check("f under b");
    b->transform().setParent(nullptr);
    b->setActive(true);
    check("b root, on");
}

TEST_F(World, UpdatesReachOnlyActiveComponentsThatHaveThem) {
    auto* go = engine::GameObject::create("go");
    auto* counting = go->addComponent<Counting>();
    go->addComponent<Quiet>();
    frames(3);
    EXPECT_EQ(counting->updates, 3);  // started and updated in the first frame
    go->setActive(false);
    frames(2);
    EXPECT_EQ(counting->updates, 3);
    go->setActive(true);
    auto* later = go->addComponent<Counting>();
    frames(2);
    EXPECT_EQ(counting->updates, 5);
    EXPECT_EQ(counting->lates, 5);
    EXPECT_EQ(later->updates, 2);
    engine::destroy(counting);
    frames(2);
    EXPECT_EQ(later->updates, 4);
}

TEST_F(World, GuiPassKeepsCreationOrderWhileDrawersComeAndGo) {
    std::vector<std::string> drawn;
    auto* go = engine::GameObject::create("go");
    auto add = [&](const std::string& name) {
        go->addComponent<Quiet>();  // no drawing of its own: leaves the pass's list
        return go->addComponent<NamedDrawer>(name, drawn);
    };
    auto* a = add("a");
    auto* b = add("b");
    auto* c = add("c");
    auto* d = add("d");
    auto* e = add("e");
    frames(1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    // During one pass: a adds a drawer and destroys c at once, b enables d (disabled before
    // the frame) and disables e.
    d->setEnabled(false);
    NamedDrawer* late = nullptr;
    a->act = [&] {
        late = add("late");
        engine::destroyImmediate(c);
    };
    b->act = [&] {
        d->setEnabled(true);
        e->setEnabled(false);
    };
    drawn.clear();
    frames(1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "b", "d"})) << "an added drawer starts in the next frame";
    ASSERT_NE(late, nullptr);
    drawn.clear();
    frames(1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "b", "d", "late"}));

    // Off and on again keeps a drawer's place; a deactivated object draws nothing.
    a->setEnabled(false);
    frames(1);
    a->setEnabled(true);
    e->setEnabled(true);
    drawn.clear();
    frames(1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "b", "d", "e", "late"}));
    go->setActive(false);
    drawn.clear();
    frames(1);
    EXPECT_TRUE(drawn.empty());
}

TEST_F(World, HooksAddedOrRemovedDuringTheirPass) {
    auto* host = engine::Host::current();
    std::vector<std::string> calls;
    int first = 0, second = 0, added = 0;
    first = host->addHook(engine::Phase::EndOfFrame, [&] {
        calls.push_back("first");
        host->removeHook(second);
        host->removeHook(first);  // itself, while it runs
        // Enough hooks that the storage grows while this one runs.
        for (int i = 0; i < 64; ++i) added = host->addHook(engine::Phase::EndOfFrame, [&calls] { calls.push_back("new"); });
    });
    second = host->addHook(engine::Phase::EndOfFrame, [&] { calls.push_back("second"); });
    frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    frames(1);
    EXPECT_EQ(calls.size(), 65u);
    host->removeHook(added);
    frames(1);
    EXPECT_EQ(calls.size(), 65u + 63u);
}

TEST_F(World, TimerCallbacksRunInPlaceWhileAddingAndRemoving) {
    ui::TimerService timers;
    std::vector<int> fired;
    ui::TimerService::Handle self = 0;
    self = timers.add(0, 0, [&] {
        fired.push_back(0);
        timers.remove(self);
        for (int i = 1; i <= 100; ++i) timers.add(0, 1, [&fired, i] { fired.push_back(i); });
        fired.push_back(-1);  // still running after its entry was removed and the storage grew
    });
    timers.tick(0.1f);
    EXPECT_EQ(fired, (std::vector<int>{0, -1}));
    EXPECT_EQ(timers.count(), 100u);
    timers.tick(0.1f);
    EXPECT_EQ(fired.size(), 102u);
    EXPECT_EQ(timers.count(), 0u);
}

TEST_F(World, SystemClockReadsLocalTime) {
    engine::WallClock::useSystem();
    for (int i = 0; i < 3; ++i) {
        const int64_t before = engine::WallClock::nowTicks();
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        const int64_t expected = engine::WallClock::fromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                             local.tm_hour, local.tm_min, local.tm_sec);
        const int64_t after = engine::WallClock::nowTicks();
        EXPECT_GE(after, before);
        EXPECT_LE(std::llabs(before - expected), 2 * engine::WallClock::kTicksPerSecond);
    }
}

// Readers that keep what a tree walk found (the runner's timeline) walk again only once the
// tree version moved: every change a walk can see moves it; a move in space does not.
TEST_F(World, TheTreeVersionMovesWithEveryChangeAWalkCanSee) {
    auto* root = engine::GameObject::create("root");
    auto* a = engine::GameObject::create("a", root);
    auto* b = engine::GameObject::create("b", root);
    auto* c = engine::GameObject::create("c", root);
    Quiet* quiet = nullptr;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a component added", [&] { quiet = a->addComponent<Quiet>(); }},
        {"moved to another parent", [&] { a->transform().setParent(&b->transform()); }},
        {"moved among its siblings", [&] { c->transform().setSiblingIndex(0); }},
        {"hidden with its parent", [&] { b->setActive(false); }},
        {"shown again", [&] { b->setActive(true); }},
        {"a component destroyed", [&] { engine::destroyImmediate(quiet); }},
        {"an object destroyed", [&] { engine::destroyImmediate(c); }},
    };
    for (const auto& [what, change] : changes) {
        const uint64_t before = host->treeVersion();
        change();
        EXPECT_NE(host->treeVersion(), before) << what;
    }
    const uint64_t before = host->treeVersion();
    a->transform().setLocalPosition({1, 2, 3});
    EXPECT_EQ(host->treeVersion(), before) << "a move in space changes no walk";
}

namespace {
struct Kind : engine::Component {};
struct SubKind : Kind {};
}  // namespace

// The host's lists by class answer what a walk finds, in the walk's order, through every
// change a walk can see: components added out of tree order (deepest first, two on one
// object, one on the root), moves between parents and among siblings, hiding, deferred and
// immediate destruction; asked from the root and from a subtree, for a class and a subclass.
TEST_F(World, ComponentsByClassAnswerWhatAWalkFinds) {
    auto* root = engine::GameObject::create("root");
    auto* a = engine::GameObject::create("a", root);
    auto* b = engine::GameObject::create("b", root);
    auto* a1 = engine::GameObject::create("a1", a);
    auto* a2 = engine::GameObject::create("a2", a);
    auto* b1 = engine::GameObject::create("b1", b);
    auto* outside = engine::GameObject::create("outside");
    a2->addComponent<SubKind>();
    a1->addComponent<Kind>();
    const auto same = [&](const char* step) {
        for (engine::GameObject* from : {root, a, b}) {
            EXPECT_EQ(host->componentsIn<Kind>(*from), from->getComponentsInChildren<Kind>(false))
                << step << ", from " << from->name();
            EXPECT_EQ(host->componentsIn<SubKind>(*from), from->getComponentsInChildren<SubKind>(false))
                << step << ", from " << from->name();
        }
    };
    same("first asked after the components came");
    Kind* onB = nullptr;
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"one on a deeper object of a later branch", [&] { b1->addComponent<SubKind>(); }},
        {"two on one object", [&] { onB = b->addComponent<Kind>(); b->addComponent<SubKind>(); }},
        {"one on the root", [&] { root->addComponent<Kind>(); }},
        {"one outside the root", [&] { outside->addComponent<Kind>(); }},
        {"an object moved to another parent", [&] { a1->transform().setParent(&b1->transform()); }},
        {"the outside object moved in", [&] { outside->transform().setParent(&a->transform()); }},
        {"siblings reordered", [&] { b->transform().setSiblingIndex(0); }},
        {"a branch hidden", [&] { b1->setActive(false); }},
        {"the root hidden", [&] { root->setActive(false); }},
        {"both shown again", [&] { root->setActive(true); b1->setActive(true); }},
        {"a component destroyed at the end of the frame", [&] { engine::destroy(onB); host->step(); }},
        {"an object destroyed at once", [&] { engine::destroyImmediate(a2); }},
        {"a new object under an earlier sibling", [&] { engine::GameObject::create("b0", b)->addComponent<Kind>(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        same(what);
        same(what);  // the kept answer
    }
}
