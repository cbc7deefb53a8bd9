#include "engine/ui/UiPlacement.hpp"

#include <algorithm>

namespace engine {

Rect UiPlacement::pixelRect() const {
    Vec2 a = toPixels(local.min);
    Vec2 b = toPixels(local.max);
    // A negative scale mirrors the element; its rectangle is still the same area of pixels.
    if (local.min.x <= local.max.x && local.min.y <= local.max.y)
        return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    return {a, b};
}

bool UiPlacement::toLocal(Vec2 pixel, Vec2& localPoint) const {
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    localPoint = {(pixel.x - origin.x) / scale.x, (pixel.y - origin.y) / scale.y};
    return true;
}

}  // namespace engine
