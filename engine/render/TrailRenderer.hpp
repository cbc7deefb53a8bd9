// A fading ribbon behind a moving object (tyre marks under the police car): while emitting it keeps a
// bounded list of the object's recent positions, which the desktop draws as a strip.
#pragma once

#include <deque>

#include "engine/core/Vec3.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class TrailRenderer : public Renderer {
public:
    struct Point {
        Vec3 position;
        double time = 0.0;  // game time it was laid down
    };

    // Designer values.
    bool emitting = true;            // lays new points down; old ones still fade when false
    float lifetime = 1.0f;           // seconds a point stays
    float minVertexDistance = 0.1f;  // units the object must move before a new point is laid
    int maxPoints = 64;              // the oldest point goes when a new one would exceed this
    float width = 0.3f;              // units

    // Oldest first.
    const std::deque<Point>& points() const { return points_; }
    void clear() { points_.clear(); }

    // After everything has moved this frame: drops faded points and, while emitting, lays a new one.
    void lateUpdate() override;

    static void describe(TypeBuilder<TrailRenderer>& t) {
        describeMaterial(t);
        t.field("emitting", &TrailRenderer::emitting).field("lifetime", &TrailRenderer::lifetime)
         .field("minVertexDistance", &TrailRenderer::minVertexDistance).field("maxPoints", &TrailRenderer::maxPoints)
         .field("width", &TrailRenderer::width);
    }

private:
    std::deque<Point> points_;
};

}  // namespace engine
