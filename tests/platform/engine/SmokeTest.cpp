/*
 * Steps the world three frames and expects a component added beforehand to be updated once in
 * each.
 */
#include "support/World.h"

namespace {
struct Counter : engine::Component {
    int updates = 0;
    void update() override { ++updates; }
};
}  // namespace

using colony::test::World;

TEST_F(World, HostStepsComponents) {
    auto* go = engine::GameObject::create("a");
    auto* c = go->addComponent<Counter>();
    frames(3);
    EXPECT_EQ(c->updates, 3);
}
