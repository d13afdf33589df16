/*
 * Runs small scenes of colliders through whole frames and compares the contact callbacks, written
 * as strings, with the expected lists. Probes append to one vector in the fixture, and a step
 * clears it, runs a frame and hands back what that frame added, so a test moves or changes objects
 * first and steps afterwards. The later tests leave the callbacks aside: they ask directly whether
 * world-space shapes overlap, what a ray from the camera meets, and which values colliders take
 * from a JSON template.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/World.h"

using colony::test::World;
using engine::Vector3;

namespace {

// Writes "<own object>:<event> <other object>" for every contact callback.
struct ContactProbe : engine::Component {
    std::vector<std::string>* out = nullptr;
    void put(const char* what, engine::Collider& other) {
        // The own object's name comes first, so a pair in which both objects carry a probe gives
        // two entries, one from each side.
        if (out) out->push_back(gameObject()->name() + ":" + what + " " + other.gameObject()->name());
    }
    void onTriggerEnter(engine::Collider& o) override { put("enter", o); }
    // Stay is recorded for trigger contacts only, so a solid pair that keeps touching adds nothing
    // to the list.
    void onTriggerStay(engine::Collider& o) override { put("stay", o); }
    void onTriggerExit(engine::Collider& o) override { put("exit", o); }
    void onCollisionEnter(engine::Collider& o) override { put("hit", o); }
    void onCollisionExit(engine::Collider& o) override { put("part", o); }
};

class Contacts : public World {
protected:
    // With the default radius of 0.5, two of these objects touch while their centres are less than
    // 1 apart. Radius, trigger flag and probe are all set before a frame runs, so the first
    // contact pass already sees the finished object.
    engine::GameObject* make(const std::string& name, Vector3 at, bool trigger, float radius = 0.5f) {
        auto* go = engine::GameObject::create(name);
        go->transform().setPosition(at);
        auto* c = go->addComponent<engine::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        go->addComponent<ContactProbe>()->out = &events;
        return go;
    }
    // Events of the next frame, then cleared.
    std::vector<std::string> step() {
        events.clear();
        frames(1);
        // Returns a copy, so a list kept by the caller survives the next clear.
        return events;
    }
    std::vector<std::string> events;
};

using Strings = std::vector<std::string>;

}  // namespace

TEST_F(Contacts, EnterStayExitByPairKind) {
    struct Case {
        const char* name;
        bool aTrigger, bTrigger;
        Strings enter, stay, exit;
    };
    // One trigger in a pair is enough to give both sides the trigger callbacks; the hit and part
    // pair needs two solids. The lists are compared in order, so A being served before B is
    // checked as well.
    const Case cases[] = {
        {"trigger-trigger", true, true, {"A:enter B", "B:enter A"}, {"A:stay B", "B:stay A"}, {"A:exit B", "B:exit A"}},
        {"trigger-solid", true, false, {"A:enter B", "B:enter A"}, {"A:stay B", "B:stay A"}, {"A:exit B", "B:exit A"}},
        {"solid-solid", false, false, {"A:hit B", "B:hit A"}, {}, {"A:part B", "B:part A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = make("A", {0, 0, 0}, c.aTrigger);
        auto* b = make("B", {5, 0, 0}, c.bTrigger);
        EXPECT_EQ(step(), Strings{});
        // Centres 0.8 apart with radii summing to 1 overlap by 0.2.
        b->transform().setPosition({0.8f, 0, 0});
        EXPECT_EQ(step(), c.enter);
        EXPECT_EQ(step(), c.stay);
        // A second frame without movement shows that stay repeats, where enter came once.
        EXPECT_EQ(step(), c.stay);
        b->transform().setPosition({1.2f, 0, 0});  // just apart: radii sum to 1
        EXPECT_EQ(step(), c.exit);
        EXPECT_EQ(step(), Strings{});
        // Destruction is carried out by the next frame, so one frame runs before the following
        // case makes its own A and B; otherwise the old pair would still be in the scene.
        engine::destroy(a);
        engine::destroy(b);
        frames(1);
    }
}

TEST_F(Contacts, EachColliderOfAnObjectEntersOnItsOwn) {
    auto* area = make("area", {0, 0, 0}, true, 2.0f);
    auto* ant = make("ant", {10, 0, 0}, false);
    // The ant now has a solid sphere and a trigger box. They share one object, and no contact
    // between the two is expected.
    auto* second = ant->addComponent<engine::BoxCollider>();
    second->isTrigger = true;
    step();
    ant->transform().setPosition({1, 0, 0});
    // At distance 1 both of the ant's colliders lie inside the area's radius of 2. Contacts are
    // kept per pair of colliders, not per object, so two pairs with two sides give four entries.
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area", "area:enter ant", "ant:enter area"}));
    ant->transform().setPosition({10, 0, 0});
    EXPECT_EQ(step(), (Strings{"area:exit ant", "ant:exit area", "area:exit ant", "ant:exit area"}));
    (void)area;
}

// Moving out sends an exit, but deactivating, disabling or destroying drops the pair silently.
TEST_F(Contacts, LeavingTheWorldInsideSendsNoExit) {
    make("area", {0, 0, 0}, true, 2.0f);
    auto* ant = make("ant", {0, 0, 0}, false);
    auto* body = ant->getComponent<engine::SphereCollider>();
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area"}));

    // Deactivated inside: silence; active again inside: a fresh enter.
    ant->setActive(false);
    EXPECT_EQ(step(), Strings{});
    EXPECT_EQ(step(), Strings{});
    ant->setActive(true);
    // An enter instead of a stay shows that the pair was forgotten while the ant was inactive.
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area"}));

    // Collider disabled and enabled again between two passes: a fresh enter, no exit.
    body->setEnabled(false);
    // No contact pass runs between the two calls, so the disabling itself has to drop the pair. If
    // only the pass compared states, the next event would be a stay.
    body->setEnabled(true);
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area"}));
    EXPECT_EQ(step(), (Strings{"area:stay ant", "ant:stay area"}));

    // Disabled for a frame.
    body->setEnabled(false);
    EXPECT_EQ(step(), Strings{});
    body->setEnabled(true);
    EXPECT_EQ(step(), (Strings{"area:enter ant", "ant:enter area"}));

    // Destroyed inside: the area hears nothing.
    engine::destroy(ant);
    frames(1);
    EXPECT_EQ(step(), Strings{});
    // The count shows that the pair itself is gone, not just its callbacks, so nothing is kept for
    // the destroyed collider.
    EXPECT_EQ(engine::Physics::of(*host).contactCount(), 0u);
}

namespace {
// Disables the other collider on enter and destroys its own object on stay.
struct Rough : engine::Component {
    int enters = 0;
    void onTriggerEnter(engine::Collider& other) override {
        ++enters;
        // Switches the other collider off in the middle of the pair's delivery, after A's side has
        // begun and before B's side is served.
        other.setEnabled(false);
    }
};
}  // namespace

TEST_F(Contacts, CallbacksThatDisableTheOtherStopItsDelivery) {
    auto* a = make("A", {0, 0, 0}, true);
    // make() has already given A a probe, so the probe and this component both receive A's enter.
    a->addComponent<Rough>();
    auto* b = make("B", {0, 0, 0}, true);
    frames(1);
    // A's components all heard B; B's collider was disabled before B was served.
    EXPECT_EQ(a->getComponent<Rough>()->enters, 1);
    // There is no "B:enter A": the collider's state is looked at again before the second side is
    // served.
    EXPECT_EQ(events, (Strings{"A:enter B"}));
    EXPECT_FALSE(b->getComponent<engine::SphereCollider>()->enabled());
}

TEST_F(Contacts, LayersSetApartAndControllersMeetSolidsButNotEachOther) {
    auto* wall = make("wall", {0, 0, 0}, false);
    auto* area = make("area", {0, 0, 0}, true);
    auto* ant = engine::GameObject::create("ant");
    ant->addComponent<engine::CharacterController>()->radius = 0.3f;
    ant->addComponent<ContactProbe>()->out = &events;
    // This object has no probe, so it appears only as the second name in an entry, as in "wall:hit
    // other".
    auto* other = engine::GameObject::create("other");
    other->addComponent<engine::CharacterController>()->radius = 0.3f;
    auto s = step();
    // Sorting leaves the order between different pairs unchecked; only the set of events matters
    // here.
    std::sort(s.begin(), s.end());
    // Each controller touches the trigger and the solid wall (both sides hear the
    // collision), never the other controller.
    EXPECT_EQ(s, (Strings{"ant:enter area", "ant:hit wall", "area:enter ant", "area:enter other", "area:enter wall",
                          "wall:enter area", "wall:hit ant", "wall:hit other"}));

    auto& physics = engine::Physics::of(*host);
    area->setLayer(engine::layerFromName("Ground"));
    // The other three objects stay on layer 0, so the area's pairs with all of them end. Unlike
    // disabling a collider, ignoring a layer pair does send exits. The wall and the controllers
    // share a layer and keep touching, which adds no entry.
    physics.ignoreLayerCollision(0, engine::layerFromName("Ground"));
    s = step();
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, (Strings{"ant:exit area", "area:exit ant", "area:exit other", "area:exit wall", "wall:exit area"}));
    // Asked with the layers swapped, because the rule holds in both directions.
    EXPECT_TRUE(physics.getIgnoreLayerCollision(engine::layerFromName("Ground"), 0));
    // Apart, both sides of the controller's collision hear the exit.
    ant->transform().setPosition({5, 0, 0});
    s = step();
    std::sort(s.begin(), s.end());
    EXPECT_EQ(s, (Strings{"ant:part wall", "wall:part ant"}));
    (void)wall;
}

TEST(ShapeOverlap, VolumesInWorldSpace) {
    engine::Host host;
    // Fetches the shape anew for each check, so that moves, turns and scales made in between are
    // taken into account.
    auto shapeOf = [](engine::Collider* c) { return c->worldShape(); };
    // A long box turned a quarter about y lies along z.
    auto* bar = engine::GameObject::create("bar");
    auto* box = bar->addComponent<engine::BoxCollider>();
    box->size = {4, 1, 1};
    // After the turn the bar reaches 0.5 from its centre along x and y, and 2 along z.
    bar->transform().setEulerAngles({0, 90, 0});
    auto* probe = engine::GameObject::create("probe");
    auto* sphere = probe->addComponent<engine::SphereCollider>();
    sphere->radius = 0.3f;
    auto* capGo = engine::GameObject::create("cap");
    auto* cap = capGo->addComponent<engine::CapsuleCollider>();
    cap->radius = 0.25f;
    cap->height = 3;
    cap->direction = 0;  // along x

    struct Case {
        Vector3 probeAt;
        bool withBox;
        Vector3 capAt;
        bool capWithBox;
    };
    // The sphere's radius is 0.3 and the bar's top is at y 0.5: at 0.75 the gap is 0.25 and they
    // touch, at 0.85 it is 0.35 and they do not. The sphere at x 1.8 would lie inside the bar if
    // the turn were ignored. The capsule at z 2.4 is 0.4 past the bar's end, more than its radius
    // of 0.25.
    const Case cases[] = {
        {{0, 0, 1.8f}, true, {0, 0, 1.0f}, true},     // along the turned bar
        {{1.8f, 0, 0}, false, {0, 0, 2.4f}, false},   // off its side / past its end
        {{0, 0.75f, 0}, true, {1.6f, 0, 0}, true},    // grazing the top / capsule tip reaching in
        {{0, 0.85f, 0}, false, {2.3f, 0, 0}, false},  // just above / capsule tip short of it
    };
    for (const auto& c : cases) {
        probe->transform().setPosition(c.probeAt);
        capGo->transform().setPosition(c.capAt);
        EXPECT_EQ(engine::shapesOverlap(shapeOf(box), shapeOf(sphere)), c.withBox) << c.probeAt.toString();
        EXPECT_EQ(engine::shapesOverlap(shapeOf(box), shapeOf(cap)), c.capWithBox) << c.capAt.toString();
    }
    // Scaled parents scale the volume.
    auto* parent = engine::GameObject::create("parent");
    parent->transform().setLocalScale({3, 3, 3});
    // Passing false keeps the probe's local values, so it takes on the parent's scale. Unscaled,
    // the sphere would end at y 1.0, clear of the bar's top at 0.5, and the check below would
    // fail.
    probe->transform().setParent(&parent->transform(), false);
    probe->transform().setLocalPosition({0, 0, 0});
    parent->transform().setPosition({0, 1.3f, 0});  // sphere radius 0.9 reaches y 0.4
    EXPECT_TRUE(engine::shapesOverlap(shapeOf(box), shapeOf(sphere)));
}

TEST_F(World, RayFromCameraHitsTheFirstCollider) {
    auto* camGo = engine::GameObject::create("MainCamera");
    camGo->setTag("MainCamera");
    auto* cam = camGo->addComponent<engine::Camera>();
    camGo->transform().setPosition({0, 10, -10});
    camGo->transform().lookAt({0, 0, 0});
    ASSERT_EQ(engine::Camera::main(), cam);

    auto* far = engine::GameObject::create("far");
    far->addComponent<engine::BoxCollider>()->size = {2, 2, 2};
    auto* nearGo = engine::GameObject::create("near");
    // This point is halfway between the camera and the origin, so the near sphere stands in front
    // of the far box on the same ray. It is a trigger, which the ray still hits.
    nearGo->transform().setPosition({0, 5, -5});
    nearGo->addComponent<engine::SphereCollider>()->isTrigger = true;

    engine::Vector3 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f, 0};
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::raycast(cam->screenPointToRay(centre), hit));
    EXPECT_EQ(hit.collider->gameObject(), nearGo);
    // The centres are about 7.071 apart; less 0.5 and 0.3, that leaves about 6.271.
    EXPECT_NEAR(hit.distance, Vector3::distance(camGo->transform().position(), {0, 5, -5}) - 0.5f - 0.3f, 1e-3f);

    // An inactive object is passed over, so the same ray goes on to the box.
    nearGo->setActive(false);
    ASSERT_TRUE(engine::Physics::raycast(cam->screenPointToRay(centre), hit));
    EXPECT_EQ(hit.collider->gameObject(), far);
    // The ray falls as fast as it goes forward and meets the box at (0, 1, -1), on the edge
    // between its top and front faces; the top face's normal is the one expected.
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);  // the box's top face
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);

    // A corner of the screen misses; a layer outside the mask is not hit.
    EXPECT_FALSE(engine::Physics::raycast(cam->screenPointToRay({0, 0, 0}), hit));
    // The call gives no mask, so the default one applies, and it leaves out layer 2. The near
    // sphere is still inactive, so nothing else can be hit.
    far->setLayer(2);
    EXPECT_FALSE(engine::Physics::raycast(cam->screenPointToRay(centre), hit));
}

TEST_F(World, CollidersTakeTheirTemplateFields) {
    auto* obj = engine::instantiate(nlohmann::json::parse(R"({
      "name": "spot", "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [2, 3, 4]},
        {"type": "CapsuleCollider", "enabled": false, "radius": 0.2, "height": 1.5, "direction": 2},
        {"type": "CharacterController", "radius": 0.4, "height": 1.2}
      ]})"));
    auto* box = obj->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, Vector3(0, 1, 0));
    // Three different sizes would show up axes that were mixed up.
    EXPECT_EQ(box->size, Vector3(2, 3, 4));
    auto* cap = obj->getComponent<engine::CapsuleCollider>();
    // A component disabled by its template is still created and can still be found.
    EXPECT_FALSE(cap->enabled());
    EXPECT_EQ(cap->direction, 2);
    EXPECT_FLOAT_EQ(obj->getComponent<engine::CharacterController>()->height, 1.2f);
}
