// A point, direction or scale in the world: Y is up, +Z is forward, +X is right.
#pragma once

#include <iosfwd>

namespace engine {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 left() { return {-1.0f, 0.0f, 0.0f}; }

    float length() const;
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; a (near) zero vector stays zero instead of turning into NaNs.
    Vec3 normalized() const;

    constexpr Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    // Exact comparison; use approximately() for "close enough".
    friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

constexpr Vec3 operator+(Vec3 a, const Vec3& b) { return a += b; }
constexpr Vec3 operator-(Vec3 a, const Vec3& b) { return a -= b; }
constexpr Vec3 operator-(const Vec3& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return v *= s; }
constexpr Vec3 operator*(float s, Vec3 v) { return v *= s; }
constexpr Vec3 operator/(Vec3 v, float s) { return v /= s; }

constexpr float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// cross(up, forward) is right: the usual formula read with Y up and +Z forward.
constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Component-wise product, for applying a scale.
constexpr Vec3 scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
float distance(const Vec3& a, const Vec3& b);

// Interpolates with t clamped to [0, 1].
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
// Steps along the straight line to target by at most maxDelta (Euclidean, not per component) and
// returns target itself once it is within reach. A negative maxDelta steps away.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Shortens v to maxLength if it is longer, keeping its direction; a negative limit counts as 0.
Vec3 clampMagnitude(const Vec3& v, float maxLength);
// True when a and b are less than 1e-5 apart.
bool approximately(const Vec3& a, const Vec3& b);

std::ostream& operator<<(std::ostream& out, const Vec3& v);

}  // namespace engine
