/*
 * Checks the order in which components get their lifecycle calls, and how activation, destruction,
 * lookup and reparenting affect them. Probe components append "tag.event" strings to one shared
 * list, which the tests compare whole or by count after running frames. The fixture empties that
 * list before each test, and tests empty it again between steps so that each comparison covers one
 * step. Calls made inside an engine call, such as awake in an add, are checked before any frame
 * runs.
 */
#include <string>
#include <vector>

#include "support/World.h"

using colony::test::World;

namespace {

// Shared by all probes, so the order across different objects can be seen. Events stay until
// someone clears them, so a new step has to clear the list before it compares.
std::vector<std::string> g_events;

struct Probe : engine::Component {
    explicit Probe(std::string t) : tag(std::move(t)) {}
    std::string tag;
    // Optional hook that runs after the update event is recorded. It lets a test add or destroy
    // things in the middle of the update pass.
    std::function<void(Probe&)> onUpdate;
    void awake() override { g_events.push_back(tag + ".awake"); }
    void onEnable() override { g_events.push_back(tag + ".enable"); }
    void start() override { g_events.push_back(tag + ".start"); }
    void update() override {
        g_events.push_back(tag + ".update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { g_events.push_back(tag + ".late"); }
    void onDisable() override { g_events.push_back(tag + ".disable"); }
    void onDestroy() override { g_events.push_back(tag + ".destroy"); }
};

Probe* probe(engine::GameObject* go, std::string tag) { return go->addComponent<Probe>(std::move(tag)); }

class Lifecycle : public World {
protected:
    // The base setup comes first, so the clear also drops whatever it might record along with the
    // events of the test before.
    void SetUp() override {
        World::SetUp();
        g_events.clear();
    }
};

}  // namespace

// Each phase runs over all the objects before the next phase begins: every start, then every
// update, then every late update. Within a phase the probes go in the order they were added, a1,
// a2, b1.
TEST_F(Lifecycle, OrderBeforeAndDuringFrames) {
    auto* a = engine::GameObject::create("a");
    probe(a, "a1");
    probe(a, "a2");
    auto* b = engine::GameObject::create("b");
    auto* b1 = probe(b, "b1");
    // awake and enable run inside the add call; start waits for the first frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a1.awake", "a1.enable", "a2.awake", "a2.enable", "b1.awake",
                                                   "b1.enable"}));
    g_events.clear();

    // A component added during update awakes at once but starts and updates next frame.
    b1->onUpdate = [](Probe& self) {
        // Makes the hook run once. If it stayed set, the second frame would add another late1 and
        // the expected list below would no longer match.
        self.onUpdate = nullptr;
        probe(self.gameObject(), "late1");
    };
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a1.start", "a2.start", "b1.start", "a1.update", "a2.update",
                                                   "b1.update", "late1.awake", "late1.enable", "a1.late", "a2.late",
                                                   "b1.late"}));
    g_events.clear();
    // On its second frame late1 gets its start ahead of every update, including those of the older
    // probes, and then takes its place last in both passes.
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"late1.start", "a1.update", "a2.update", "b1.update",
                                                   "late1.update", "a1.late", "a2.late", "b1.late", "late1.late"}));
}

// The child itself is never switched off; its parent's state alone holds back even awake, which
// otherwise runs inside the add call.
TEST_F(Lifecycle, InactiveObjectsGetNothingUntilActivated) {
    auto* parent = engine::GameObject::create("parent");
    parent->setActive(false);
    auto* child = engine::GameObject::create("child", parent);
    probe(child, "c");
    frames(2);
    EXPECT_TRUE(g_events.empty());

    parent->setActive(true);
    // Both calls run inside setActive, before any frame. Start still waits for the next frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.awake", "c.enable"}));
    frames(1);
    EXPECT_EQ(g_events.back(), "c.late");
    g_events.clear();

    parent->setActive(false);
    // Disable also runs at once inside setActive, so the frame that follows has nothing to record.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.disable"}));
    g_events.clear();
    frames(1);
    EXPECT_TRUE(g_events.empty());

    // Re-activation enables again without a second awake or start.
    parent->setActive(true);
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.enable", "c.update", "c.late"}));
}

// Unlike on an inactive object, awake and enable have already run by the time the component is
// switched off. Only start is still owed: it comes in the first frame after enabling, and awake is
// not repeated.
TEST_F(Lifecycle, DisabledComponentStartsOnceEnabled) {
    auto* go = engine::GameObject::create("go");
    auto* p = probe(go, "p");
    p->setEnabled(false);
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.awake", "p.enable", "p.disable"}));
    g_events.clear();
    p->setEnabled(true);
    frames(1);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.enable", "p.start", "p.update", "p.late"}));
}

TEST_F(Lifecycle, DestroyDeferredAndImmediate) {
    auto* parent = engine::GameObject::create("parent");
    auto* child = engine::GameObject::create("child", parent);
    probe(parent, "p");
    probe(child, "c");
    // The refs turn false once their object is gone, so they can be tested after the destroy, when
    // the raw pointers must no longer be used.
    engine::Ref<engine::GameObject> parentRef(parent), childRef(child);
    frames(1);
    g_events.clear();

    // The objects still get a full update and late update in the next frame and are torn down
    // after it. The parent's disable and destroy both come before the child's.
    engine::destroy(parent);
    EXPECT_TRUE(parentRef);  // deferred to the end of the frame
    frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_EQ(g_events, (std::vector<std::string>{"p.update", "c.update", "p.late", "c.late", "p.disable",
                                                   "p.destroy", "c.disable", "c.destroy"}));
    EXPECT_TRUE(host->objects().empty());

    auto* other = engine::GameObject::create("other");
    auto* comp = probe(other, "o");
    engine::Ref<Probe> compRef(comp);
    engine::Ref<engine::GameObject> otherRef(other);
    // Removes just the component, with no frame needed: its object stays alive and a lookup on it
    // returns null.
    engine::destroyImmediate(comp);
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(otherRef);
    EXPECT_EQ(other->getComponent<Probe>(), nullptr);
    engine::destroyImmediate(other);
    EXPECT_FALSE(otherRef);
}

TEST_F(Lifecycle, ImmediateDestroyDuringUpdateIsSafe) {
    auto* a = engine::GameObject::create("a");
    auto* b = engine::GameObject::create("b");
    auto* pa = probe(a, "a");
    probe(b, "b");
    // Watches b from outside the hook, since b is gone by the time the frames return.
    engine::Ref<engine::GameObject> bRef(b);
    pa->onUpdate = [b](Probe& self) {
        self.onUpdate = nullptr;
        engine::destroyImmediate(b);
        engine::destroyImmediate(self.gameObject());
    };
    frames(2);
    EXPECT_FALSE(bRef);
    // b never updated after it was destroyed; nothing ran on freed memory.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "b.update"), 0);
}

// The tree is root/mid/leaf plus root/hidden, with one Derived on leaf and one on the inactive
// hidden. Asking for Base must find both through their base class.
TEST_F(Lifecycle, ComponentLookupFindsSubclassesAcrossTheTree) {
    struct Base : engine::Component {};
    struct Derived : Base {};
    auto* root = engine::GameObject::create("root");
    auto* mid = engine::GameObject::create("mid", root);
    auto* leaf = engine::GameObject::create("leaf", mid);
    auto* hidden = engine::GameObject::create("hidden", root);
    auto* d = leaf->addComponent<Derived>();
    auto* h = hidden->addComponent<Derived>();
    hidden->setActive(false);

    EXPECT_EQ(leaf->getComponent<Base>(), d);
    EXPECT_EQ(root->getComponentInChildren<Base>(), d);
    // Inactive objects are left out, which gives just d; passing true adds h and gives 2, in tree
    // order.
    EXPECT_EQ(root->getComponentsInChildren<Base>().size(), 1u);
    EXPECT_EQ(root->getComponentsInChildren<Base>(true), (std::vector<Base*>{d, h}));
    // The search upward begins at the object itself, so leaf finds its own component, while mid
    // does not see the one below it.
    EXPECT_EQ(leaf->getComponentInParent<Derived>(), d);
    EXPECT_EQ(mid->getComponentInParent<Derived>(), nullptr);
    EXPECT_EQ(root->findInDescendants("leaf"), leaf);
    // A transform path is relative and leaves out the starting object; the global find takes the
    // path from the root object down.
    EXPECT_EQ(root->transform().find("mid/leaf"), &leaf->transform());
    EXPECT_EQ(engine::GameObject::find("root/mid/leaf"), leaf);
    EXPECT_EQ(engine::GameObject::find("hidden"), nullptr);
}

// Adder's awake adds a probe while its object is being activated, so both the add call and the
// running activation could enable it. The object is made inactive before Adder is added, so that
// awake runs inside setActive(true).
TEST_F(Lifecycle, ComponentAddedDuringActivationIsEnabledOnce) {
    struct Adder : engine::Component {
        void awake() override { gameObject()->addComponent<Probe>("added"); }
    };
    auto* go = engine::GameObject::create("go");
    go->setActive(false);
    go->addComponent<Adder>();
    go->setActive(true);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "added.enable"), 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "added.awake"), 1);
}

// What counts is whether the object's effective active state changes, not that its parent does.
// The grandchild is there to show that a change reaches the whole subtree.
TEST_F(Lifecycle, ReparentingDisablesOnlyWhenTheObjectGoesInactive) {
    auto* a = engine::GameObject::create("a");
    auto* b = engine::GameObject::create("b");
    auto* off = engine::GameObject::create("off");
    off->setActive(false);
    auto* obj = engine::GameObject::create("obj", a);
    auto* grandchild = engine::GameObject::create("g", obj);
    probe(obj, "o");
    probe(grandchild, "g");
    frames(1);
    g_events.clear();

    // Between active parents, and to the root: nothing is disabled or enabled.
    obj->transform().setParent(&b->transform(), true);
    obj->transform().setParent(nullptr, false);
    obj->transform().setParent(&a->transform(), true);
    EXPECT_TRUE(g_events.empty());

    // Under an inactive parent the whole subtree is disabled, in tree order; back out, enabled.
    obj->transform().setParent(&off->transform(), true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"o.disable", "g.disable"}));
    g_events.clear();
    obj->transform().setParent(&b->transform(), true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"o.enable", "g.enable"}));
}
