#include "engine/core/Math.hpp"

#include <cmath>
#include <limits>

namespace engine {

bool approximately(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::min());
}

float normalizeDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // -1e-8 + 360 rounds to 360 in float; that is 0 again.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace engine
