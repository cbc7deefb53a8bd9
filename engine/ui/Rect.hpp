// An axis-aligned rectangle in pixels or canvas units, from its lower-left to its upper-right corner.
#pragma once

#include "engine/core/Vec2.hpp"

namespace engine {

struct Rect {
    Vec2 min;
    Vec2 max;

    constexpr Vec2 size() const { return max - min; }
    constexpr Vec2 centre() const { return (min + max) * 0.5f; }
    // Edges count as inside; a rectangle of negative size contains nothing.
    constexpr bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
