// A point or offset in a plane: screen and touch positions in pixels, or a draw inside the unit circle.
#pragma once

#include <iosfwd>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    static constexpr Vec2 zero() { return {0.0f, 0.0f}; }

    float length() const;
    constexpr float sqrLength() const { return x * x + y * y; }
    // Unit vector in the same direction; a (near) zero vector stays zero instead of turning into NaNs.
    Vec2 normalized() const;

    constexpr Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }

    // Exact comparison; use approximately() for "close enough".
    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

constexpr Vec2 operator+(Vec2 a, const Vec2& b) { return a += b; }
constexpr Vec2 operator-(Vec2 a, const Vec2& b) { return a -= b; }
constexpr Vec2 operator-(const Vec2& v) { return {-v.x, -v.y}; }
constexpr Vec2 operator*(Vec2 v, float s) { return v *= s; }
constexpr Vec2 operator*(float s, Vec2 v) { return v *= s; }
constexpr Vec2 operator/(Vec2 v, float s) { return v /= s; }

constexpr float dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
float distance(const Vec2& a, const Vec2& b);
// Shortens v to maxLength if it is longer, keeping its direction; a negative limit counts as 0.
Vec2 clampMagnitude(const Vec2& v, float maxLength);
// True when a and b are less than 1e-5 apart.
bool approximately(const Vec2& a, const Vec2& b);

std::ostream& operator<<(std::ostream& out, const Vec2& v);

}  // namespace engine
