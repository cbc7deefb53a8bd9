// The run's one seeded random generator: the same seed and the same calls give the same draws on
// every platform, so a run can be replayed from its seed.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <ranges>

#include "engine/core/Vec2.hpp"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint64_t seed() const { return seed_; }
    // Starts the sequence of this seed over.
    void reseed(std::uint64_t seed);

    // A whole number in [lo, hi): hi itself never comes up. An empty range (hi <= lo) logs a warning
    // and returns lo without drawing.
    int rangeInt(int lo, int hi);
    // A number in [lo, hi], both ends included; lo > hi is the same range turned round. A bound
    // that is not finite logs a warning and returns lo if that is finite, else 0.
    float rangeFloat(float lo, float hi);
    // A number in [0, 1], both ends included.
    float value();
    // A point uniformly spread over the disc of radius 1 (its edge included).
    Vec2 insideUnitCircle();

    // Shuffles in place, every order equally likely: for each position k from the first to the
    // second-to-last, swaps it with a position drawn from [k, last]. Empty and one-element ranges
    // draw nothing.
    template <std::ranges::random_access_range R>
        requires std::ranges::sized_range<R>
    void shuffle(R&& items) {
        auto first = std::ranges::begin(items);
        auto count = static_cast<std::uint64_t>(std::ranges::size(items));
        for (std::uint64_t k = 0; k + 1 < count; ++k) {
            std::uint64_t j = k + below(static_cast<std::uint32_t>(count - k));
            std::ranges::iter_swap(first + static_cast<std::iter_difference_t<decltype(first)>>(k),
                                   first + static_cast<std::iter_difference_t<decltype(first)>>(j));
        }
    }

private:
    // A whole number in [0, n) for n > 0, without the bias of taking the remainder.
    std::uint32_t below(std::uint32_t n);

    // One 32-bit draw: the high half of the 64-bit generator's output.
    std::uint32_t next() { return static_cast<std::uint32_t>(engine_() >> 32); }

    std::uint64_t seed_;
    // The standard fixes mt19937_64's output for a seed; its distributions are left to each
    // library, which is why the mapping to ranges is our own.
    std::mt19937_64 engine_;
};

}  // namespace engine
