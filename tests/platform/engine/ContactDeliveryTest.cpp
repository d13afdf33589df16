#include <algorithm>
#include <cstdint>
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

// Write "<own object>:<event> <other object>".
struct Events : engine::Component {
    Strings* out = nullptr;
    void put(const char* what, engine::Collider& other) {
        if (out) out->push_back(gameObject()->name() + ":" + what + " " + other.gameObject()->name());
    }
    void onTriggerEnter(engine::Collider& o) override { put("enter", o); }
    void onTriggerExit(engine::Collider& o) override { put("exit", o); }
    void onCollisionEnter(engine::Collider& o) override { put("hit", o); }
    void onCollisionExit(engine::Collider& o) override { put("part", o); }
};
struct StayTaker : Events {
    void onTriggerStay(engine::Collider& o) override { put("stay", o); }
};

// In its first stay it gives another object a stay taker, after running a whole pass
// first when asked.
struct Giver : Events {
    engine::GameObject* to = nullptr;
    Strings* sink = nullptr;
    bool nested = false;
    int calls = 0;
    void onTriggerStay(engine::Collider& o) override {
        put("stay", o);
        if (++calls != 1) return;
        if (nested) engine::Physics::of(*gameObject()->host()).contactPass();
        to->addComponent<StayTaker>()->out = out;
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

// B is seen without a stay taker in the first stay of the pass; A's stay then gives it one,
// directly or after a pass of its own. B's next stay in the same pass reaches it.
TEST_F(ContactDelivery, AStayTakerGivenDuringTheStaysIsCalledInTheSamePass) {
    struct Case {
        const char* name;
        bool nested;
        Strings expected;
    } cases[] = {
        {"given from the callback", false, {"A:stay B", "B:stay X", "A:stay X"}},
        // The inner pass delivers every stay before B has one (A's are logged), then the
        // outer pass goes on.
        {"given after a pass run from the callback", true,
         {"A:stay B", "A:stay B", "A:stay X", "B:stay X", "A:stay X"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host = std::make_unique<engine::Host>();
        auto* b = ball("B", {0, 0, 0});  // enabled first: its pairs come first
        auto* a = ball("A", {0.3f, 0, 0});
        auto* x = ball("X", {-0.3f, 0, 0});
        (void)x;
        auto* g = a->addComponent<Giver>();
        g->out = &events;
        g->to = b;
        g->nested = c.nested;
        step();  // enters (not logged by the giver's stays)
        EXPECT_EQ(step(), c.expected);
        // From then on B takes both of its stays.
        EXPECT_EQ(step(), (Strings{"B:stay A", "A:stay B", "B:stay X", "A:stay X"}));
    }
}

// Passes without any callback leave the round as it was; a taker given between frames is
// still seen.
TEST_F(ContactDelivery, AStayTakerGivenBetweenFramesIsCalled) {
    auto* b = ball("B", {0, 0, 0});
    ball("X", {0.3f, 0, 0});
    EXPECT_EQ(step(), Strings{});
    EXPECT_EQ(step(), Strings{});
    b->addComponent<StayTaker>()->out = &events;
    EXPECT_EQ(step(), Strings{"B:stay X"});
}

namespace {

// A small deterministic generator, so the sequence of changes is the same everywhere.
struct Lcg {
    uint64_t s;
    uint32_t next(uint32_t n) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>((s >> 33) % n);
    }
};

}  // namespace

// Frames with nothing changed reuse the last sweep; frames with one change must not, and
// frames where one or several colliders moved find their pairs again. After every frame the
// held contacts are the ones a test of every pair finds, and a frame without change sends
// no enter or exit.
TEST_F(ContactDelivery, HeldContactsMatchEveryPairThroughChangesAndQuietFrames) {
    auto& physics = engine::Physics::of(*host);
    physics.ignoreLayerCollision(8, 9);
    std::vector<engine::GameObject*> objects;
    std::vector<engine::Collider*> colliders;
    Lcg rng{7};
    auto place = [&] { return Vector3{rng.next(80) * 0.1f, rng.next(3) * 0.1f, rng.next(80) * 0.1f}; };
    auto addCollider = [&](engine::GameObject* go, uint32_t kind) -> engine::Collider* {
        engine::Collider* c = nullptr;
        if (kind == 0) {
            auto* s = go->addComponent<engine::SphereCollider>();
            s->radius = 0.3f + rng.next(5) * 0.1f;
            c = s;
        } else if (kind == 1) {
            auto* b = go->addComponent<engine::BoxCollider>();
            b->size = {0.6f + rng.next(8) * 0.1f, 1, 0.6f + rng.next(8) * 0.1f};
            c = b;
        } else {
            auto* p = go->addComponent<engine::CapsuleCollider>();
            p->radius = 0.3f;
            p->height = 1.5f;
            p->direction = static_cast<int>(rng.next(3));
            c = p;
        }
        c->isTrigger = rng.next(3) != 0;
        return c;
    };
    for (int i = 0; i < 40; ++i) {
        auto* go = engine::GameObject::create("o" + std::to_string(i));
        go->transform().setPosition(place());
        go->addComponent<StayTaker>()->out = &events;
        objects.push_back(go);
        colliders.push_back(addCollider(go, static_cast<uint32_t>(i % 3)));
    }
    // A second collider on a few objects: never in contact with its sibling.
    for (int i = 0; i < 40; i += 8) colliders.push_back(addCollider(objects[i], 0));

    // Every pair by the contact rules (no controllers here, so solid pairs meet as well).
    auto expectedContacts = [&] {
        std::vector<std::pair<engine::Collider*, engine::Collider*>> pairs;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                engine::Collider* a = colliders[i];
                engine::Collider* b = colliders[j];
                if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
                if (a->gameObject() == b->gameObject()) continue;
                if (physics.getIgnoreLayerCollision(a->gameObject()->layer(), b->gameObject()->layer())) continue;
                if (!engine::shapesOverlap(a->worldShape(), b->worldShape())) continue;
                pairs.emplace_back(a, b);
            }
        return pairs;
    };
    // A destroyed collider's pairs are held until the next pass drops them.
    auto check = [&](int frame, bool destroyed) {
        auto pairs = expectedContacts();
        if (!destroyed) {
            ASSERT_EQ(physics.contactCount(), pairs.size()) << "frame " << frame;
        }
        for (auto [a, b] : pairs)
            EXPECT_TRUE(physics.inContact(*a, *b))
                << "frame " << frame << ": " << a->gameObject()->name() << " " << b->gameObject()->name();
    };
    auto quiet = [&](const Strings& got) {
        for (const auto& e : got)
            if (e.find(":stay ") == std::string::npos) return false;
        return true;
    };

    step();
    check(0, false);
    int changed = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        const uint32_t what = rng.next(16);
        const size_t pick = rng.next(static_cast<uint32_t>(colliders.size()));
        engine::Collider* c = colliders[pick];
        engine::GameObject* go = c->gameObject();
        bool change = true;
        switch (what) {
            case 0: go->transform().setPosition(place()); break;
            case 1:
                if (auto* s = dynamic_cast<engine::SphereCollider*>(c)) s->radius = 0.3f + rng.next(8) * 0.1f;
                else if (auto* b = dynamic_cast<engine::BoxCollider*>(c)) b->size.x = 0.6f + rng.next(12) * 0.1f;
                else c->center = {rng.next(5) * 0.1f, 0, 0};
                break;
            case 2: c->isTrigger = !c->isTrigger; break;
            case 3: go->setLayer(go->layer() == 8 ? 9 : 8); break;
            case 4: c->setEnabled(!c->enabled()); break;
            case 5: go->setActive(!go->activeSelf()); break;
            case 6: {
                // A collider destroyed and another made in its place in the same frame.
                const bool trigger = c->isTrigger;
                engine::destroy(c);
                engine::Collider* made = addCollider(go, rng.next(3));
                made->isTrigger = trigger;
                colliders[pick] = made;
                break;
            }
            case 7:
                // Several moved in one frame: a few have their pairs found again, many are
                // swept again with the rest.
                for (uint32_t n = 1 + rng.next(8); n > 0; --n)
                    objects[rng.next(static_cast<uint32_t>(objects.size()))]->transform().setPosition(place());
                break;
            default: change = false; break;
        }
        changed += change;
        Strings got = step();
        check(frame, what == 6);
        if (!change) {
            EXPECT_TRUE(quiet(got)) << "frame " << frame << " changed nothing but sent " << got.size();
        }
    }
    EXPECT_GT(changed, 50);
}
