#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Physics.h"
#include "support/World.h"

using colony::test::World;
using engine::Vector3;

namespace {

using Strings = std::vector<std::string>;

// Writes "<tag>:<event>" for the callbacks its class has; the rest are Component's.
struct Log : engine::Component {
    Strings* out = nullptr;
    std::string tag;
    void put(const char* what) {
        if (out) out->push_back(tag + ":" + what);
    }
};
struct StayOnly : Log {
    void onTriggerStay(engine::Collider&) override { put("stay"); }
};
struct EnterExit : Log {
    void onTriggerEnter(engine::Collider&) override { put("enter"); }
    void onTriggerExit(engine::Collider&) override { put("exit"); }
};
struct StayInherited : StayOnly {};  // takes stays through its base's override
struct Plain : Log {};               // no contact callbacks at all

// Changes the object's components from inside its stay callback.
struct Meddler : Log {
    std::vector<engine::Component*> toDisable, toDestroy;
    Strings* sink = nullptr;
    bool addOne = false;
    void onTriggerStay(engine::Collider&) override {
        put("stay");
        for (auto* c : toDisable) c->setEnabled(false);
        for (auto* c : toDestroy) engine::destroy(c);
        toDisable.clear();
        toDestroy.clear();
        if (addOne) {
            addOne = false;
            auto* added = gameObject()->addComponent<StayOnly>();
            added->out = out;
            added->tag = "added";
        }
    }
};

// Runs a whole contact pass from inside its first stay callback.
struct Nested : Log {
    bool once = true;
    void onTriggerStay(engine::Collider&) override {
        put("stay");
        if (!once) return;
        once = false;
        engine::Physics::of(*gameObject()->host()).contactPass();
        put("back");
    }
};

class ContactDelivery : public World {
protected:
    engine::GameObject* ball(const std::string& name, Vector3 at) {
        auto* go = engine::GameObject::create(name);
        go->transform().setPosition(at);
        go->addComponent<engine::SphereCollider>()->isTrigger = true;
        return go;
    }
    template <class T>
    T* add(engine::GameObject* go, const std::string& tag) {
        auto* c = go->addComponent<T>();
        c->out = &events;
        c->tag = tag;
        return c;
    }
    Strings step() {
        events.clear();
        frames(1);
        return events;
    }
    Strings events;
};

}  // namespace

TEST_F(ContactDelivery, EachCallbackReachesTheComponentsThatHaveItInTheirOrder) {
    auto* a = ball("A", {0, 0, 0});
    add<Plain>(a, "a0");
    add<StayOnly>(a, "a1");
    add<EnterExit>(a, "a2");
    add<Plain>(a, "a3");
    add<StayInherited>(a, "a4");
    auto* b = ball("B", {5, 0, 0});
    add<EnterExit>(b, "b0");
    add<StayOnly>(b, "b1");
    EXPECT_EQ(step(), Strings{});
    b->transform().setPosition({0.5f, 0, 0});
    EXPECT_EQ(step(), (Strings{"a2:enter", "b0:enter"}));
    EXPECT_EQ(step(), (Strings{"a1:stay", "a4:stay", "b1:stay"}));
    EXPECT_EQ(step(), (Strings{"a1:stay", "a4:stay", "b1:stay"}));
    b->transform().setPosition({5, 0, 0});
    EXPECT_EQ(step(), (Strings{"a2:exit", "b0:exit"}));
    EXPECT_EQ(step(), Strings{});
}

TEST_F(ContactDelivery, ComponentsChangedDuringDeliveryAreCalledAsBefore) {
    auto* a = ball("A", {0, 0, 0});
    auto* m = add<Meddler>(a, "m");
    auto* s1 = add<StayOnly>(a, "s1");
    auto* s2 = add<StayOnly>(a, "s2");
    add<Plain>(a, "p");
    auto* s3 = add<StayOnly>(a, "s3");
    auto* b = ball("B", {0.5f, 0, 0});
    add<StayOnly>(b, "b");
    step();  // enters
    EXPECT_EQ(step(), (Strings{"m:stay", "s1:stay", "s2:stay", "s3:stay", "b:stay"}));

    // A disabled component still takes contacts; a destroyed one and an added one as the
    // engine has always done.
    m->toDisable = {s1};
    m->toDestroy = {s2};
    m->addOne = true;
    Strings during = step();
    Strings after = step();
    Strings later = step();
    // The destroy waits for the end of the frame, the added one is called from the next pass.
    EXPECT_EQ(during, (Strings{"m:stay", "s1:stay", "s2:stay", "s3:stay", "b:stay"}));
    EXPECT_EQ(after, (Strings{"m:stay", "s1:stay", "s3:stay", "added:stay", "b:stay"}));
    EXPECT_EQ(after, later);

    // Destroying a later taker leaves the others in their order.
    m->toDestroy = {s3};
    step();
    Strings rest = step();
    EXPECT_EQ(rest, (Strings{"m:stay", "s1:stay", "added:stay", "b:stay"}));
}

TEST_F(ContactDelivery, APassRunFromACallbackLeavesTheOuterDeliveryIntact) {
    auto* a = ball("A", {0, 0, 0});
    add<Nested>(a, "n");
    add<StayOnly>(a, "a");
    auto* b = ball("B", {0.5f, 0, 0});
    add<StayOnly>(b, "b");
    auto* c = ball("C", {-0.5f, 0, 0});
    add<StayOnly>(c, "c");
    step();  // enters
    Strings nested = step();
    const Strings all = {"n:stay", "a:stay", "b:stay", "n:stay", "a:stay", "c:stay", "b:stay", "c:stay"};
    // The outer delivery stops in n's first call, the inner pass delivers every stay, and the
    // outer one goes on with the rest.
    Strings expected = {"n:stay"};
    expected.insert(expected.end(), all.begin(), all.end());
    expected.push_back("n:back");
    expected.insert(expected.end(), all.begin() + 1, all.end());
    EXPECT_EQ(nested, expected);
    EXPECT_EQ(step(), all);
}
