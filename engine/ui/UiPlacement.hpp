// Where one UI element sits: its rectangle in its own units around its pivot, and how those units map to
// the canvas's pixels (screen pixels on a screen-space canvas, panel pixels on a world-space one).
#pragma once

#include "engine/core/Vec2.hpp"
#include "engine/ui/Rect.hpp"

namespace engine {

struct UiPlacement {
    Vec2 origin;                 // the pivot, in pixels
    Vec2 scale{1.0f, 1.0f};      // pixels per unit of this element's own space
    Rect local;                  // the element's rectangle in its own units; the pivot is (0, 0)

    // The element's rectangle in pixels.
    Rect pixelRect() const;
    Vec2 toPixels(Vec2 localPoint) const { return {origin.x + scale.x * localPoint.x, origin.y + scale.y * localPoint.y}; }
    // False when a scale of zero makes the mapping impossible to invert (an element shrunk to nothing).
    bool toLocal(Vec2 pixel, Vec2& localPoint) const;
};

}  // namespace engine
