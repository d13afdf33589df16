// What the contact pass keeps from one pass to the next: the sweep of an unchanged world,
// the index of held pairs and the objects seen without a stay taker.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Physics.h"
#include "support/World.h"

using colony::test::World;
using engine::Vector3;

namespace {

using Strings = std::vector<std::string>;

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

class ContactReuse : public World {
protected:
    engine::GameObject* ball(const std::string& name, Vector3 at, float radius = 0.5f) {
        auto* go = engine::GameObject::create(name);
        go->transform().setPosition(at);
        auto* c = go->addComponent<engine::SphereCollider>();
        c->isTrigger = true;
        c->radius = radius;
        return go;
    }
    Strings step() {
        events.clear();
        frames(1);
        return events;
    }
    Strings events;
};

}  // namespace

// B is seen without a stay taker in the first stay of the pass; A's stay then gives it one,
// directly or after a pass of its own. B's next stay in the same pass reaches it.
TEST_F(ContactReuse, AStayTakerGivenDuringTheStaysIsCalledInTheSamePass) {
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
TEST_F(ContactReuse, AStayTakerGivenBetweenFramesIsCalled) {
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

// Frames with nothing changed reuse the last sweep; frames with one change must not. After
// every frame the held contacts are the ones a test of every pair finds, and a frame
// without change sends no enter or exit.
TEST_F(ContactReuse, HeldContactsMatchEveryPairThroughChangesAndQuietFrames) {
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
