// A polyline the desktop draws through a list of points (the tutorial's guide line from the officer to
// the next target).
#pragma once

#include <vector>

#include "engine/core/Vec3.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class LineRenderer : public Renderer {
public:
    // Designer values.
    std::vector<Vec3> points;   // in world space, or the object's local space when !worldSpace
    bool worldSpace = true;
    float width = 0.1f;         // units

    std::size_t positionCount() const { return points.size(); }
    // Grows with copies of the last point (or the origin) or drops points at the end.
    void setPositionCount(std::size_t count);
    // An index past the end is logged naming the object and ignored.
    void setPosition(std::size_t index, const Vec3& position);
    // The points in world space, as the desktop draws them.
    std::vector<Vec3> worldPoints() const;

    static void describe(TypeBuilder<LineRenderer>& t) {
        describeMaterial(t);
        t.field("points", &LineRenderer::points).field("worldSpace", &LineRenderer::worldSpace)
         .field("width", &LineRenderer::width);
    }
};

}  // namespace engine
