/*
 * Gives Vec2 its length, unit-vector, distance and clamping operations, all built on the squared
 * length from the header.
 */
#include "engine/core/Vec2.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace engine {

namespace {
// Below this length a direction is noise; normalising it would amplify the noise.
constexpr float kNormalizeEpsilon = 1e-5f;
}  // namespace

float Vec2::length() const { return std::sqrt(sqrLength()); }

Vec2 Vec2::normalized() const {
    float len = length();
    return len > kNormalizeEpsilon ? *this / len : zero();
}

float distance(const Vec2& a, const Vec2& b) { return (a - b).length(); }

Vec2 clampMagnitude(const Vec2& v, float maxLength) {
    maxLength = std::max(maxLength, 0.0f);
    float sqrLen = v.sqrLength();
    // Comparing squares needs no root, and a zero vector returns here, so the division below never
    // meets a zero length. For (3, 4) and limit 2, 25 > 4 gives v * (2 / 5) = (1.2, 1.6).
    if (sqrLen <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLen));
}

bool approximately(const Vec2& a, const Vec2& b) { return (a - b).sqrLength() < 1e-10f; }

std::ostream& operator<<(std::ostream& out, const Vec2& v) { return out << '(' << v.x << ", " << v.y << ')'; }

}  // namespace engine
