// The process-wide joystick state: drags give a capped offset, a signed heading with 0 up
// and a world direction; releases and stray calls behave as a two-state machine.
#include <cmath>

#include <gtest/gtest.h>

#include "game/world/actors/JoyStick.h"
#include "support/World.h"

using colony::test::World;

namespace {
struct Drag {
    engine::Vector2 to;
    float offset, angle;
    engine::Vector3 world;
};
}  // namespace

TEST_F(World, JoyStickDragsGiveCappedOffsetSignedAngleAndWorldDirection) {
    const Drag drags[] = {
        {{200, 0}, 88, 90, {1, 0, 0}},      // right, capped
        {{-30, 0}, 30, -90, {-1, 0, 0}},    // left
        {{0, -50}, 50, 0, {0, 1, 0}},       // up (widget y grows downwards)
        {{0, 120}, 88, 180, {0, -1, 0}},    // down: 180, not -180
        {{30, -30}, std::sqrt(1800.0f), 45, {0.70710678f, 0.70710678f, 0}},
    };
    for (const auto& d : drags) {
        JoyStick::startDir({100, 100});
        JoyStick::moveDir(engine::Vector2{100, 100} + d.to);
        SCOPED_TRACE(d.angle);
        EXPECT_TRUE(JoyStick::activeDir);
        EXPECT_TRUE(JoyStick::moveDirOnce);
        EXPECT_NEAR(JoyStick::offset, d.offset, 1e-4);
        EXPECT_NEAR(JoyStick::angle, d.angle, 1e-3);
        EXPECT_NEAR(JoyStick::worldDirection.x, d.world.x, 1e-5);
        EXPECT_NEAR(JoyStick::worldDirection.y, d.world.y, 1e-5);
        EXPECT_EQ(JoyStick::worldDirection.z, 0);
        JoyStick::endDir();
    }
}

TEST_F(World, JoyStickZeroDragReleaseAndStrayCalls) {
    // moveDir and endDir without a drag change nothing.
    JoyStick::moveDir({50, 0});
    EXPECT_EQ(JoyStick::offset, 0);
    EXPECT_FALSE(JoyStick::moveDirOnce);
    JoyStick::endDir();
    EXPECT_FALSE(JoyStick::activeDir);

    // A second start keeps the first start point; a zero drag has angle 0, not NaN.
    JoyStick::startDir({10, 10});
    JoyStick::startDir({90, 90});
    EXPECT_EQ(JoyStick::touchStart, (engine::Vector2{10, 10}));
    JoyStick::moveDir({10, 10});
    EXPECT_EQ(JoyStick::angle, 0);
    EXPECT_FALSE(std::isnan(JoyStick::worldDirection.x));
    EXPECT_EQ(JoyStick::uiDirection, (engine::Vector2{0, 0}));

    JoyStick::moveDir({10, 60});
    JoyStick::endDir();
    EXPECT_FALSE(JoyStick::activeDir);
    EXPECT_FALSE(JoyStick::moveDirOnce);
    EXPECT_EQ(JoyStick::worldDirection, (engine::Vector3{0, 0, 0}));
    // The heading and offset of the last drag stay readable.
    EXPECT_EQ(JoyStick::angle, 180);
    EXPECT_EQ(JoyStick::offset, 50);

    // Right after a new start the direction is still the released zero.
    JoyStick::startDir({0, 0});
    EXPECT_TRUE(JoyStick::activeDir);
    EXPECT_EQ(JoyStick::worldDirection, (engine::Vector3{0, 0, 0}));
}

TEST_F(World, JoyStickWorldDirectionFollowsACamera) {
    auto* camObj = engine::GameObject::create("cam");
    camObj->transform().setRotation(engine::Quaternion::euler(30, 90, 0));  // looks along +x, tilted down
    auto* cam = camObj->addComponent<engine::Camera>();
    JoyStick::worldCamera = engine::Ref<engine::Camera>(cam);
    JoyStick::startDir({0, 0});
    JoyStick::moveDir({0, -10});  // up: straight ahead of the camera on the ground
    EXPECT_NEAR(JoyStick::worldDirection.x, 1, 1e-4);
    EXPECT_NEAR(JoyStick::worldDirection.y, 0, 1e-4);
    EXPECT_NEAR(JoyStick::worldDirection.z, 0, 1e-4);
    JoyStick::moveDir({10, 0});  // right: turned 90 degrees clockwise seen from above
    EXPECT_NEAR(JoyStick::worldDirection.x, 0, 1e-4);
    EXPECT_NEAR(JoyStick::worldDirection.z, -1, 1e-4);
}
