/*
 * Checks the engine's math helpers against values worked out by hand and, for smoothing, against a
 * second implementation written here. The smoothing functions take the velocity by reference and
 * update it, so a caller has to keep it from one step to the next. Comparisons use a tolerance
 * where rounding can differ.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/Math.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
// Critically damped smoothing written out from its definition.
float referenceSmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
    // Keeps the division below finite: a smooth time of 0, as in the last test case, becomes
    // 0.0001 and omega 20000.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Must use the velocity from before this step, so it is computed ahead of the line that
    // overwrites it.
    float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the result has passed the target, from either side. The result is then set to the
    // target, which makes the velocity 0.
    if ((target - current > 0) == (out > target)) {
        out = target;
        vel = (out - target) / dt;
    }
    return out;
}
}  // namespace

TEST(SmoothDamp, MatchesCriticallyDampedFormula) {
    struct Case {
        float current, target, velocity, smoothTime, dt;
    } cases[] = {{0, 10, 0, 0.3f, 1 / 60.f}, {5, -5, 2, 0.5f, 0.02f}, {1, 1.001f, 50, 0.3f, 0.1f},
                 {-3, 4, -10, 0.1f, 0.5f},   {0, 1, 0, 0.0f, 0.016f}};
    for (auto& c : cases) {
        // One copy for each implementation, because each call changes the velocity it is given.
        float v1 = c.velocity, v2 = c.velocity;
        float expected = referenceSmoothDamp(c.current, c.target, v1, c.smoothTime, c.dt);
        float got = Mathf::smoothDamp(c.current, c.target, v2, c.smoothTime, c.dt);
        EXPECT_NEAR(got, expected, 1e-5f) << c.current << "->" << c.target;
        EXPECT_NEAR(v2, v1, 1e-4f);
    }
}

TEST(SmoothDamp, OvershootGuardAndRestAtTarget) {
    // Large velocity toward the target would pass it: the result is clamped to the target.
    float v = 100;
    // Unclamped, the formula above would give about 5.3 here, well past the target 1.
    float out = Mathf::smoothDamp(0, 1, v, 0.3f, 0.1f);
    EXPECT_FLOAT_EQ(out, 1.0f);
    EXPECT_FLOAT_EQ(v, 0.0f);

    Vector3 vel{};
    Vector3 at{2, 0, -3};
    Vector3 res = Vector3::smoothDamp(at, at, vel, 0.3f, 1 / 60.f);
    EXPECT_EQ(res, at);
    EXPECT_EQ(vel, Vector3::zero());

    // Converges on a target over time.
    Vector3 pos{0, 0, 0};
    for (int i = 0; i < 300; ++i) pos = Vector3::smoothDamp(pos, {10, 0, 5}, vel, 0.3f, 1 / 60.f);
    EXPECT_NEAR(pos.x, 10, 1e-3);
    EXPECT_NEAR(pos.z, 5, 1e-3);
}

TEST(MathHelpers, AnglesAndRemainders) {
    EXPECT_FLOAT_EQ(Mathf::repeat(370, 360), 10);
    // Negative input wraps upward into the range: -30 + 360 = 330.
    EXPECT_FLOAT_EQ(Mathf::repeat(-30, 360), 330);
    EXPECT_FLOAT_EQ(Mathf::repeat(250, 100), 50);
    // The shortest signed turn: from 350 to 10 goes up through 360, hence +20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(10, 350), -20);
    // Half the shortest turn is added to the start and the sum is not wrapped: 350 + 10 = 360, and
    // below, 10 - 10 = 0.
    EXPECT_FLOAT_EQ(Mathf::lerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::lerpAngle(10, 350, 0.5f), 0);
    EXPECT_FLOAT_EQ(Mathf::moveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::moveTowards(9, 10, 3), 10);
}

TEST(MathHelpers, QuaternionEulerRoundTripAndRotation) {
    Vector3 cases[] = {{0, 90, 0}, {30, 45, 60}, {0, 0, 180}, {350, 10, 0}};
    for (auto e : cases) {
        Quaternion q = Quaternion::euler(e);
        // Compares rotations and not angles, since different Euler triples can describe the same
        // rotation.
        Quaternion back = Quaternion::euler(q.eulerAngles());
        EXPECT_NEAR(Quaternion::angle(q, back), 0, 0.05f);
    }
    Vector3 f = Quaternion::euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    Quaternion look = Quaternion::lookRotation({1, 0, 1});
    EXPECT_NEAR(look.eulerAngles().y, 45, 1e-3);
    // Opposite vectors give a half turn, not NaN.
    Quaternion half = Quaternion::fromToRotation({0, 0, 1}, {0, 0, -1});
    Vector3 r = half * Vector3{0, 0, 1};
    EXPECT_NEAR(r.z, -1, 1e-5);
}
