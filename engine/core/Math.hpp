// Scalar helpers shared by the vector and rotation types: angle units, clamped interpolation,
// stepping towards a target, and the tolerant float comparison game code uses for "about equal".
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

constexpr float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Interpolates from a to b with t clamped to [0, 1], so a large factor times a long frame never
// overshoots the target.
constexpr float lerp(float a, float b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
}

// Steps current towards target by at most maxDelta and returns target itself once it is within
// reach, so "has it arrived" can be tested with ==. A negative maxDelta steps away.
inline float moveTowards(float current, float target, float maxDelta) {
    float gap = target - current;
    if (std::fabs(gap) <= maxDelta) return target;
    return gap > 0.0f ? current + maxDelta : current - maxDelta;
}

// True when a and b differ by less than one part in a million of the larger; near zero only
// (almost) exact zeros match, as tiny non-zero inputs still mean "moving".
bool approximately(float a, float b);

// Wraps an angle in degrees into [0, 360).
float normalizeDegrees(float degrees);

}  // namespace engine
