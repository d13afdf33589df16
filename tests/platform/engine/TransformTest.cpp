/*
 * Checks local and world space conversion, re-parenting, aiming and sibling order on small object
 * trees. Positions and directions are compared through expectNear(), because rotation leaves small
 * rounding errors.
 */
#include "support/World.h"

using colony::test::World;
using engine::Vector3;

namespace {
void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST_F(World, WorldAndLocalSpace) {
    auto* parent = engine::GameObject::create("parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    auto* child = engine::GameObject::create("child", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // Scale makes (0, 0, 1) into (0, 0, 2), the 90 degree yaw turns +z to +x, and the parent's
    // position adds 10: x is 12.
    expectNear(child->transform().position(), {12, 0, 0});
    // The point lies 2 along world +z from the child, which is local -x; dividing by the scale of
    // 2 gives -1.
    expectNear(child->transform().inverseTransformPoint({12, 0, 2}), {-1, 0, 0});

    child->transform().setPosition({10, 4, 0});
    expectNear(child->transform().localPosition(), {0, 2, 0});

    // Re-parent keeping the world position, then not keeping it.
    auto* other = engine::GameObject::create("other");
    other->transform().setLocalPosition({-5, 0, 0});
    child->transform().setParent(&other->transform(), true);
    expectNear(child->transform().position(), {10, 4, 0});
    // The new parent has scale 1, so the child's own scale must become 2 to keep its world size.
    expectNear(child->transform().lossyScale(), {2, 2, 2});
    child->transform().setParent(&parent->transform(), false);
    // Under "other" the local position was 10 - (-5) = 15 in x; it is carried over unchanged.
    expectNear(child->transform().localPosition(), {15, 4, 0});
    EXPECT_EQ(parent->child(0), child);
    EXPECT_EQ(other->childCount(), 0);
}

TEST_F(World, LookAtTurnsForwardToTarget) {
    auto* a = engine::GameObject::create("a");
    a->transform().setPosition({1, 0, 1});
    a->transform().lookAt({1, 0, 5});
    expectNear(a->transform().forward(), {0, 0, 1});
    a->transform().lookAt({-3, 0, 1});
    expectNear(a->transform().forward(), {-1, 0, 0});
}

TEST_F(World, SiblingOrder) {
    auto* p = engine::GameObject::create("p");
    auto* a = engine::GameObject::create("a", p);
    auto* b = engine::GameObject::create("b", p);
    auto* c = engine::GameObject::create("c", p);
    c->transform().setSiblingIndex(0);
    EXPECT_EQ(p->child(0), c);
    EXPECT_EQ(p->child(1), a);
    a->transform().setAsLastSibling();
    // The order went from c, a, b to c, b, a.
    EXPECT_EQ(p->child(2), a);
    EXPECT_EQ(b->transform().siblingIndex(), 1);
}
