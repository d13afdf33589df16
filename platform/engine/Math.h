/*
 * Small value types for points, rotations, colours and rectangles, together with stateless scalar
 * helpers. Simple arithmetic is defined inline, while many of the longer operations are only
 * declared here. The types hold plain floats and share no state: the smoothing functions carry
 * theirs in a velocity reference that the caller owns and must pass back on the next call.
 * Quaternion uses Vector3 for its axes and for rotating points, and the clamped interpolation in
 * Mathf rests on its own clamp helpers.
 */
#pragma once
// Vectors, quaternions, colours and the scalar helpers of the engine layer.
// Rotations follow a left-handed, y-up convention; Euler angles are degrees applied
// about z, then x, then y.
#include <cmath>
#include <string>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kEpsilon = 1e-5f;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of each component, with no tolerance, so values reached by different
    // arithmetic may differ in the last bit and compare unequal. A NaN component makes a vector
    // unequal even to itself.
    constexpr bool operator==(const Vector2&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;
    static constexpr float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 lerp(Vector2 a, Vector2 b, float t);
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // The divisor is not checked, and zero gives infinities or NaN. NavAgent::update, for
    // instance, divides by a distance only after ruling out one within kArriveEpsilon.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vector3&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root where only a comparison of lengths or a test against zero is needed,
    // as in NavAgent::update.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const;
    static constexpr float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments matters, since swapping them negates the result. With these axes
    // cross(right, up) is (0, 0, 1*1 - 0*0), which is forward().
    static constexpr Vector3 cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 lerp(Vector3 a, Vector3 b, float t);
    static Vector3 lerpUnclamped(Vector3 a, Vector3 b, float t);
    static Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta);
    // Angle between two vectors in degrees.
    static float angle(Vector3 a, Vector3 b);
    // Critically damped smoothing toward target; velocity is carried between calls.
    static Vector3 smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime, float maxSpeed = INFINITY);
    std::string toString() const;
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// Storage and comparison only. Its w starts at 0, unlike that of Quaternion, so a default Vector4
// does not hold the identity rotation.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

// The default is the identity, with w at 1. The constructor stores its four numbers as given, so a
// caller that passes values of another length has to call normalized() before using them as a
// rotation.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotation by Euler angles in degrees (z, then x, then y).
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    static Quaternion angleAxis(float deg, Vector3 axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion fromToRotation(Vector3 from, Vector3 to);
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static Quaternion lerp(Quaternion a, Quaternion b, float t);
    // Negates only the vector part, which is the true inverse for unit length alone. For (0, 0, 0,
    // 2) it returns the same value, and the product of the two has w = 4 instead of 1.
    static Quaternion inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle between two rotations in degrees.
    static float angle(Quaternion a, Quaternion b);
    Quaternion normalized() const;
    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    // Hamilton product: a * b rotates by b first and then by a, so the operands cannot be swapped
    // freely. Unit inputs give a unit result apart from rounding, which builds up over long chains
    // of products.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates v with two cross products, equal to q * v * inverse(q) for a unit quaternion but
    // with less arithmetic. Example: 90 degrees about y is (0, 0.707, 0, 0.707). For v = (0, 0,
    // 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last cross product adds (0, 0, -1),
    // which leaves (1, 0, 0), so forward turns to right.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::cross(u, v) * 2.0f;
        return v + t * w + Vector3::cross(u, t);
    }
    // Compares rotations rather than components: q and -q turn a vector alike, and their dot
    // product of -1 passes through fabs. For unit quaternions the tolerance accepts a difference
    // of up to about 0.16 degrees, so equality here is not transitive.
    bool operator==(const Quaternion& o) const { return std::fabs(dot(*this, o)) > 1.0f - 1e-6f; }
};

// Alpha starts at 1, which makes a default Color opaque black and not the same as clear().
// Components are stored without clamping.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    constexpr bool operator==(const Color&) const = default;
    static Color lerp(Color a, Color b, float t);
    // "#RRGGBB" or "#RRGGBBAA"; false when the text is not such a colour.
    static bool parseHtml(const std::string& text, Color& out);
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    // The left and lower bounds belong to the rectangle and the far ones do not. With x = 0 and
    // width = 10, 0 is inside and 10 is outside, so rectangles that share an edge do not both
    // claim a point on it. A zero or negative size contains nothing.
    bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct Mathf {
    // A NaN fails both comparisons and comes back unchanged, so clamping does not remove it.
    static float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
    // Holds t within [0, 1], where lerpUnclamped extrapolates: from 10 to 20 with t = 1.5 this
    // gives 20 and the other gives 25.
    static float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
    static float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float inverseLerp(float a, float b, float v);
    // Floating remainder that is never negative: t - floor(t / length) * length.
    static float repeat(float t, float length);
    static float pingPong(float t, float length);
    // Shortest signed difference between two angles, in (-180, 180].
    static float deltaAngle(float current, float target);
    // Interpolation between two angles along the shorter arc.
    static float lerpAngle(float a, float b, float t);
    static float moveTowards(float current, float target, float maxDelta);
    static float moveTowardsAngle(float current, float target, float maxDelta);
    static float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = INFINITY);
    static float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float deltaTime, float maxSpeed = INFINITY);
    static bool approximately(float a, float b);
    // Zero counts as positive, so the result is 1 or -1 and never 0.
    static float sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The rounded value must fit an
    // int.
    static int roundToInt(float v) { return static_cast<int>(std::lround(v)); }
    // Rounds toward negative infinity, where a bare cast would cut toward zero: -0.5 gives -1, not
    // 0.
    static int floorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static int ceilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

}  // namespace engine
