/*
 * Edits a line's points as stored and converts them to world space on request, so with worldSpace
 * off, setPosition expects local coordinates.
 */
#include "engine/render/LineRenderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

void LineRenderer::setPositionCount(std::size_t count) {
    // The fill value is a copy made before the resize, so it survives the vector moving its
    // storage.
    points.resize(count, points.empty() ? Vec3{} : points.back());
}

void LineRenderer::setPosition(std::size_t index, const Vec3& position) {
    if (index >= points.size()) {
        log::error("LineRenderer on " + object().path() + ": setPosition(" + std::to_string(index) + ") past its " +
                   std::to_string(points.size()) + " points; ignored");
        return;
    }
    points[index] = position;
}

std::vector<Vec3> LineRenderer::worldPoints() const {
    if (worldSpace) return points;
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) out.push_back(object().transformPoint(p));
    return out;
}

}  // namespace engine
