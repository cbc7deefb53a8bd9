#include "engine/core/Vec3.hpp"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/core/Math.hpp"

namespace engine {

namespace {
// Below this length a direction is noise; normalising it would amplify the noise.
constexpr float kNormalizeEpsilon = 1e-5f;
}  // namespace

float Vec3::length() const { return std::sqrt(sqrLength()); }

Vec3 Vec3::normalized() const {
    float len = length();
    return len > kNormalizeEpsilon ? *this / len : zero();
}

float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 gap = target - current;
    float sqrGap = gap.sqrLength();
    if (sqrGap == 0.0f || (maxDelta >= 0.0f && sqrGap <= maxDelta * maxDelta)) return target;
    return current + gap * (maxDelta / std::sqrt(sqrGap));
}

Vec3 clampMagnitude(const Vec3& v, float maxLength) {
    maxLength = std::max(maxLength, 0.0f);
    float sqrLen = v.sqrLength();
    if (sqrLen <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(sqrLen));
}

bool approximately(const Vec3& a, const Vec3& b) { return (a - b).sqrLength() < 1e-10f; }

std::ostream& operator<<(std::ostream& out, const Vec3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
