/*
 * Works out where on the screen's border to mark a target that is out of view. The target is
 * projected through the camera, and its offset from the screen's centre gives a direction. That
 * direction is stretched to a rectangle set in by the margin, which yields the mark's position and
 * angle.
 */
#include "engine/render/OffscreenIndicator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

std::optional<OffscreenIndicator::EdgeMark> OffscreenIndicator::edgeMark(const Camera& camera, const Screen& screen,
                                                                          const Vec3& world, float margin) {
    Vec3 p = camera.worldToScreen(world, screen);
    float w = static_cast<float>(screen.width);
    float h = static_cast<float>(screen.height);
    if (p.z > 0.0f && p.x >= 0.0f && p.x <= w && p.y >= 0.0f && p.y <= h) return std::nullopt;

    Vec2 centre{w * 0.5f, h * 0.5f};
    Vec2 d{p.x - centre.x, p.y - centre.y};
    // Behind the eye the projection comes out mirrored through the centre; turn it back.
    if (p.z <= 0.0f) d = -d;
    // An offset this close to zero gives no usable direction, so down is chosen.
    if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) d = {0.0f, -1.0f};
    float halfW = std::max(centre.x - margin, 0.0f);
    float halfH = std::max(centre.y - margin, 0.0f);
    // Stretch the direction until it meets the inset rectangle.
    float sx = std::fabs(d.x) > 0.0f ? halfW / std::fabs(d.x) : std::numeric_limits<float>::infinity();
    float sy = std::fabs(d.y) > 0.0f ? halfH / std::fabs(d.y) : std::numeric_limits<float>::infinity();
    // The nearer border wins. On an 800 by 600 screen with margin 48, an offset of (704, 100)
    // gives sx 0.5 and sy 2.52, so the mark lands at (752, 350).
    float s = std::min(sx, sy);
    return EdgeMark{centre + d * s, std::atan2(d.y, d.x) * kRadToDeg};
}

std::optional<OffscreenIndicator::EdgeMark> OffscreenIndicator::mark(const Camera& camera, const Screen& screen) const {
    if (!isActiveAndEnabled()) return std::nullopt;
    return edgeMark(camera, screen, object().position(), margin);
}

}  // namespace engine
