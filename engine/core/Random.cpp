#include "engine/core/Random.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.hpp"

namespace engine {

Random::Random(std::uint64_t seed) : seed_(seed), engine_(seed) {}

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

std::uint32_t Random::below(std::uint32_t n) {
    // Lemire's multiply-and-shift: the high half of draw * n is uniform in [0, n) once the few draws
    // that would favour low results are rejected.
    std::uint64_t product = std::uint64_t{next()} * n;
    auto low = static_cast<std::uint32_t>(product);
    if (low < n) {
        std::uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            product = std::uint64_t{next()} * n;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

int Random::rangeInt(int lo, int hi) {
    if (hi <= lo) {
        log::warning("Random::rangeInt: empty range [" + std::to_string(lo) + ", " + std::to_string(hi) +
                     "), returning " + std::to_string(lo));
        return lo;
    }
    // The width of [INT_MIN, INT_MAX) does not fit an int, so count in 64 bits.
    auto width = static_cast<std::uint32_t>(std::int64_t{hi} - lo);
    return static_cast<int>(std::int64_t{lo} + below(width));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 make a float grid on [0, 1] that reaches both ends exactly.
    return static_cast<float>(next() >> 8) / 16777215.0f;
}

float Random::rangeFloat(float lo, float hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        float fallback = std::isfinite(lo) ? lo : 0.0f;
        log::warning("Random::rangeFloat: bounds " + std::to_string(lo) + " and " + std::to_string(hi) +
                     " are not both finite, returning " + std::to_string(fallback));
        return fallback;
    }
    double u = value();
    auto result = static_cast<float>(lo + (double{hi} - lo) * u);
    // Rounding to float may step just past a bound; the range promises both ends, not beyond.
    return std::clamp(result, std::min(lo, hi), std::max(lo, hi));
}

Vec2 Random::insideUnitCircle() {
    // Rejection keeps the spread even over the area and uses no sin/cos, whose last bits differ
    // between maths libraries and would break replays across platforms.
    while (true) {
        Vec2 p{rangeFloat(-1.0f, 1.0f), rangeFloat(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

}  // namespace engine
