// A point, direction or scale in the world: Y is up, +Z is forward, +X is right.
#pragma once

#include <algorithm>
#include <cmath>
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

    float length() const { return std::sqrt(sqrLength()); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; a (near) zero vector stays zero instead of turning into NaNs.
    inline Vec3 normalized() const;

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
// Inline, as game components call these every frame.
inline float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }

inline Vec3 Vec3::normalized() const {
    // Below this length a direction is noise; normalising it would amplify the noise.
    constexpr float kNormalizeEpsilon = 1e-5f;
    float len = length();
    return len > kNormalizeEpsilon ? *this / len : zero();
}

// Interpolates with t clamped to [0, 1].
constexpr Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Steps along the straight line to target by at most maxDelta (Euclidean, not per component) and
// returns target itself once it is within reach. A negative maxDelta steps away.
inline Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 gap = target - current;
    float sqrGap = gap.sqrLength();
    // Most calls are frames along the way, and one comparison settles those: a gap beyond reach is
    // neither zero nor NaN. Only the rest (within reach, stepping away, NaN) need the full test.
    const bool beyondReach = sqrGap > maxDelta * maxDelta;
    if (!beyondReach && (sqrGap == 0.0f || (maxDelta >= 0.0f && sqrGap <= maxDelta * maxDelta))) [[unlikely]]
        return target;
    return current + gap * (maxDelta / std::sqrt(sqrGap));
}

// Shortens v to maxLength if it is longer, keeping its direction; a negative limit counts as 0.
inline Vec3 clampMagnitude(const Vec3& v, float maxLength) {
    maxLength = std::max(maxLength, 0.0f);
    float sqrLen = v.sqrLength();
    if (sqrLen <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLen));
}

// True when a and b are less than 1e-5 apart.
constexpr bool approximately(const Vec3& a, const Vec3& b) { return (a - b).sqrLength() < 1e-10f; }

std::ostream& operator<<(std::ostream& out, const Vec3& v);

}  // namespace engine
