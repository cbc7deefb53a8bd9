// The view the renderer draws from: the main camera's pose and lens turned into OpenGL matrices, and
// the projection of world points onto the window for overlays (indicators, world-space panels).
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Quat.hpp"
#include "engine/core/Vec3.hpp"

namespace desktop {

struct Lens {
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;      // metres
    float farClip = 1000.0f;    // metres
};

struct ScreenPoint {
    glm::vec2 position;  // window pixels, origin top-left, y down (ImGui's convention)
    float depth = 0.0f;  // metres in front of the camera; negative behind it
    bool onScreen() const { return depth > 0.0f; }
};

class CameraView {
public:
    CameraView() = default;
    CameraView(const engine::Vec3& position, const engine::Quat& rotation, const Lens& lens, int pixelWidth,
               int pixelHeight);

    const glm::mat4& view() const { return view_; }
    const glm::mat4& projection() const { return projection_; }
    const glm::mat4& viewProjection() const { return viewProjection_; }
    const glm::vec3& position() const { return position_; }
    // The camera's axes in the world, for billboards that face it.
    const glm::vec3& right() const { return right_; }
    const glm::vec3& up() const { return up_; }
    const glm::vec3& forward() const { return forward_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }

    // Metres along the view direction: what transparent shapes are sorted by.
    float depthOf(const glm::vec3& world) const;
    // Roughly how many pixels a sphere of `radius` at `depth` metres spans from its centre to its edge.
    float pixelRadius(float radius, float depth) const;
    // False only when the sphere lies wholly outside the view (beyond a side, near or far plane).
    bool sphereVisible(const glm::vec3& centre, float radius) const;
    ScreenPoint toScreen(const glm::vec3& world) const;

private:
    glm::mat4 view_{1.0f};
    glm::mat4 projection_{1.0f};
    glm::mat4 viewProjection_{1.0f};
    glm::vec4 planes_[6]{};  // inward-facing, normalised: a point p is inside when dot(plane, (p, 1)) >= 0
    glm::vec3 position_{0.0f};
    glm::vec3 right_{1, 0, 0};
    glm::vec3 up_{0, 1, 0};
    glm::vec3 forward_{0, 0, 1};
    int width_ = 1;
    int height_ = 1;
};

// Conversions between the engine's types and glm, which share the same axes.
glm::vec3 toGlm(const engine::Vec3& v);
glm::mat4 rotationMatrix(const engine::Quat& q);
// Translation × rotation × scale, the object-to-world matrix of a transform.
glm::mat4 transformMatrix(const engine::Vec3& position, const engine::Quat& rotation, const engine::Vec3& scale);

}  // namespace desktop
