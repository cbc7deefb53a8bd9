/*
 * Keeps a queue of timed positions that lateUpdate trims by age and count. Ageing comes before the
 * emitting test, so a stopped trail still empties.
 */
#include "engine/render/TrailRenderer.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace engine {

void TrailRenderer::lateUpdate() {
    double now = time().time();
    while (!points_.empty() && now - points_.front().time >= static_cast<double>(lifetime)) points_.pop_front();
    if (!emitting) return;
    Vec3 here = object().position();
    if (!points_.empty() && distance(points_.back().position, here) < minVertexDistance) return;
    points_.push_back(Point{here, now});
    // A zero or negative maxPoints gives a cap of 0, which removes even the point just laid.
    std::size_t cap = maxPoints > 0 ? static_cast<std::size_t>(maxPoints) : 0;
    while (points_.size() > cap) points_.pop_front();
}

}  // namespace engine
