// Colliders keep their world shapes between frames and make them again only when their
// transform, an ancestor or one of their own shape values changed: a kept shape must be
// the one a fresh computation gives, whenever and however the change was made.
#include <functional>
#include <string>
#include <vector>

#include "platform/tween/Transforms.h"
#include "support/World.h"

using colony::test::World;
using engine::Vector3;

namespace {

void expectSame(const Vector3& kept, const Vector3& fresh, const std::string& what) {
    EXPECT_EQ(kept.x, fresh.x) << what;
    EXPECT_EQ(kept.y, fresh.y) << what;
    EXPECT_EQ(kept.z, fresh.z) << what;
}

// Bit for bit: the kept shape is what the contact pass and the ray casts use.
void expectKeptIsFresh(const engine::Collider& c, const std::string& step) {
    const engine::WorldShape& kept = c.cachedWorldShape();
    const engine::WorldShape fresh = c.worldShape();
    const std::string what = step + " / " + c.gameObject()->name();
    EXPECT_EQ(kept.box, fresh.box) << what;
    expectSame(kept.a, fresh.a, what + " a");
    expectSame(kept.b, fresh.b, what + " b");
    EXPECT_EQ(kept.radius, fresh.radius) << what;
    expectSame(kept.center, fresh.center, what + " center");
    for (int i = 0; i < 3; ++i) expectSame(kept.axes[i], fresh.axes[i], what + " axis");
    expectSame(kept.half, fresh.half, what + " half");
    expectSame(kept.bounds.min, fresh.bounds.min, what + " min");
    expectSame(kept.bounds.max, fresh.bounds.max, what + " max");
}

// Writes "<own object>:<event> <other object>" for every trigger callback.
struct Probe : engine::Component {
    std::vector<std::string>* out = nullptr;
    std::function<void(engine::Collider&)> onEnter;
    void put(const char* what, engine::Collider& other) {
        out->push_back(gameObject()->name() + ":" + what + " " + other.gameObject()->name());
    }
    void onTriggerEnter(engine::Collider& o) override {
        put("enter", o);
        if (onEnter) onEnter(o);
    }
    void onTriggerStay(engine::Collider& o) override { put("stay", o); }
    void onTriggerExit(engine::Collider& o) override { put("exit", o); }
};

class ShapeCache : public World {
protected:
    engine::SphereCollider* sphere(const std::string& name, engine::GameObject* parent, Vector3 local, float radius) {
        auto* go = engine::GameObject::create(name, parent);
        go->transform().setLocalPosition(local);
        auto* c = go->addComponent<engine::SphereCollider>();
        c->radius = radius;
        c->isTrigger = true;
        go->addComponent<Probe>()->out = &events;
        return c;
    }
    std::vector<std::string> step(int n = 1) {
        events.clear();
        frames(n);
        return events;
    }
    std::vector<std::string> events;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(ShapeCache, KeptShapesFollowEveryWayOfChangingThem) {
    auto* room = engine::GameObject::create("room");
    auto* shelf = engine::GameObject::create("shelf", room);
    auto* ball = engine::GameObject::create("ball", shelf);
    auto* pole = engine::GameObject::create("pole", room);
    auto* walker = engine::GameObject::create("walker", shelf);
    auto* yard = engine::GameObject::create("yard");
    room->transform().setPosition({1, 2, 3});
    shelf->transform().setLocalEulerAngles({0, 30, 0});
    auto* box = shelf->addComponent<engine::BoxCollider>();
    box->size = {2, 1, 0.5f};
    auto* ballShape = ball->addComponent<engine::SphereCollider>();
    ball->transform().setLocalPosition({0.5f, 0, 0});
    auto* cap = pole->addComponent<engine::CapsuleCollider>();
    auto* ctl = walker->addComponent<engine::CharacterController>();
    const std::vector<engine::Collider*> all{box, ballShape, cap, ctl};
    engine::Transform& r = room->transform();
    engine::Transform& s = shelf->transform();
    engine::Transform& b = ball->transform();

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"room moved", [&] { r.setPosition({4, 0, -2}); }},
        {"room turned", [&] { r.setRotation(engine::Quaternion::euler({10, 45, 0})); }},
        {"room turned by euler angles", [&] { r.setEulerAngles({0, 80, 5}); }},
        {"room scaled", [&] { r.setLocalScale({2, 0.5f, 1.5f}); }},
        {"room moved and turned", [&] { r.setPositionAndRotation({-1, 1, 0}, engine::Quaternion::euler({0, 10, 0})); }},
        {"shelf moved locally", [&] { s.setLocalPosition({0, 1, 0}); }},
        {"shelf turned locally", [&] { s.setLocalRotation(engine::Quaternion::euler({0, 0, 20})); }},
        {"shelf turned by local euler angles", [&] { s.setLocalEulerAngles({5, 5, 5}); }},
        {"shelf rotated in place", [&] { s.rotate({0, 15, 0}); }},
        {"shelf rotated in world space", [&] { s.rotate({15, 0, 0}, true); }},
        {"shelf translated", [&] { s.translate({0.5f, 0, 0}); }},
        {"shelf translated in world space", [&] { s.translate({0, 0, 0.5f}, true); }},
        {"shelf looks at a point", [&] { s.lookAt({10, 0, 10}); }},
        {"ball under the yard, world kept", [&] { b.setParent(&yard->transform()); }},
        {"yard moved", [&] { yard->transform().setPosition({0, 0, 7}); }},
        {"ball back under the shelf, local kept", [&] { b.setParent(&s, false); }},
        {"shelf under the yard", [&] { s.setParent(&yard->transform(), false); }},
        {"yard turned", [&] { yard->transform().setLocalEulerAngles({0, 90, 0}); }},
        {"ball made a root", [&] { b.setParent(nullptr); }},
        {"root ball under the yard, local kept", [&] { b.setParent(&yard->transform(), false); }},
        {"ball under the pole", [&] { b.setParent(&pole->transform()); }},
        {"room moved with the ball under the pole", [&] { r.setLocalPosition({3, 3, 3}); }},
        {"box center", [&] { box->center = {0, 0.5f, 0}; }},
        {"box size", [&] { box->size = {1, 3, 1}; }},
        {"sphere center", [&] { ballShape->center = {0, 0, 1}; }},
        {"sphere radius", [&] { ballShape->radius = 1.25f; }},
        {"capsule radius", [&] { cap->radius = 0.2f; }},
        {"capsule height", [&] { cap->height = 4; }},
        {"capsule direction", [&] { cap->direction = 2; }},
        {"capsule center", [&] { cap->center = {1, 0, 0}; }},
        {"controller radius", [&] { ctl->radius = 0.75f; }},
        {"controller height", [&] { ctl->height = 3; }},
        {"controller center", [&] { ctl->center = {0, 1, 0}; }},
        {"controller moved", [&] { ctl->move({0.25f, 0, 0}); }},
        {"room off and moved", [&] {
             room->setActive(false);
             r.setPosition({-5, 0, 0});
         }},
        {"room on again", [&] { room->setActive(true); }},
        {"room tweened", [&] {
             tween::move(r, {8, 0, 8}, 0.1f);
             frames(3);
         }},
        {"room scaled by a tween", [&] {
             tween::scale(r, 3.0f, 0.05f);
             frames(5);
         }},
    };
    for (const auto& [name, change] : changes) {
        for (auto* c : all) (void)c->cachedWorldShape();
        change();
        for (auto* c : all) expectKeptIsFresh(*c, name);
    }
    // A frame in between (the contact pass reads every shape) changes nothing either.
    frames(1);
    r.setLocalScale({1, 1, 1});
    frames(1);
    for (auto* c : all) expectKeptIsFresh(*c, "after frames");
}

TEST_F(ShapeCache, ContactsSeeChangesMadeBetweenFrames) {
    auto* base = engine::GameObject::create("base");
    auto* area = sphere("area", base, {0, 0, 0}, 1);
    sphere("ant", nullptr, {5, 0, 0}, 0.25f);
    auto* far = engine::GameObject::create("far");
    far->transform().setPosition({-20, 0, 0});
    EXPECT_EQ(step(), Strings{});

    // The area's parent moves onto the ant.
    base->transform().setPosition({5, 0, 0});
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area"}));
    // Re-parented under a far object, its local place kept.
    area->transform().setParent(&far->transform(), false);
    EXPECT_EQ(step(), (Strings{"area:exit ant", "ant:exit area"}));
    // Back under the base with its center moved off, then on values that reach the ant.
    area->transform().setParent(&base->transform(), false);
    area->center = {2, 0, 0};
    EXPECT_EQ(step(), Strings{});
    area->center = {1.1f, 0, 0};
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area"}));
    base->transform().setLocalScale({100, 100, 100});  // the offset outgrows the reach
    EXPECT_EQ(step(), (Strings{"area:exit ant", "ant:exit area"}));
    base->transform().setLocalScale({1, 1, 1});
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area"}));
    area->radius = 0.5f;
    EXPECT_EQ(step(), (Strings{"area:exit ant", "ant:exit area"}));
    area->radius = 1;
    area->center = {};
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area"}));

    // Deactivated inside, moved away while off, active again: no fresh enter.
    base->setActive(false);
    EXPECT_EQ(step(), Strings{});
    base->transform().setPosition({0, 0, 0});
    base->setActive(true);
    EXPECT_EQ(step(), Strings{});
    // And the other way: moved back while off, a fresh enter when on.
    base->setActive(false);
    EXPECT_EQ(step(), Strings{});
    base->transform().setPosition({5, 0, 0});
    base->setActive(true);
    // Enabled again, the area is the newer participant: the ant is served first.
    EXPECT_EQ(step(), (Strings{"ant:enter area", "area:enter ant"}));

    // A tween moving the parent away and back.
    tween::move(base->transform(), {0, 0, 0}, 0.1f);
    auto away = step(10);
    ASSERT_GE(away.size(), 2u);
    EXPECT_EQ(Strings(away.end() - 2, away.end()), (Strings{"ant:exit area", "area:exit ant"}));
    tween::move(base->transform(), {5, 0, 0}, 0.05f);
    auto back = step(5);
    ASSERT_GE(back.size(), 2u);
    EXPECT_EQ(Strings(back.begin(), back.begin() + 2), (Strings{"ant:enter area", "area:enter ant"}));
}

TEST_F(ShapeCache, ContactsSeeChangesMadeDuringThePass) {
    auto* base = engine::GameObject::create("base");
    auto* area = sphere("area", base, {0, 0, 0}, 1);
    auto* ant = sphere("ant", nullptr, {5, 0, 0}, 0.25f);
    auto* probe = area->gameObject()->getComponent<Probe>();
    EXPECT_EQ(step(), Strings{});

    // On enter the area's parent steps away: the next pass sees it gone.
    probe->onEnter = [&](engine::Collider&) { base->transform().setPosition({-10, 0, 0}); };
    ant->transform().setPosition({0, 0, 0});
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area"}));
    EXPECT_EQ(step(), (Strings{"area:exit ant", "ant:exit area"}));

    // On its next enter the area grows, a collider that the grown area would reach is
    // destroyed and a new one is added within reach: the next pass has the grown area and
    // the new collider, and nothing of the destroyed one.
    auto* old = sphere("old", nullptr, {0, 0, 2.5f}, 0.25f);
    bool once = true;
    probe->onEnter = [&](engine::Collider&) {
        if (!once) return;
        once = false;
        area->radius = 3;
        engine::destroy(old->gameObject());
        auto* added = engine::GameObject::create("added");
        added->transform().setPosition({0, 0, 3});
        added->addComponent<engine::SphereCollider>()->isTrigger = true;
        added->addComponent<Probe>()->out = &events;
    };
    base->transform().setPosition({0, 0, 0});
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area"}));
    EXPECT_EQ(step(), (Strings{"area:enter added", "added:enter area", "area:stay ant", "ant:stay area"}));
    EXPECT_EQ(step(), (Strings{"area:stay ant", "ant:stay area", "area:stay added", "added:stay area"}));
}
