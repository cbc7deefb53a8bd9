#include "app/desktop/draw/CameraView.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace desktop {

glm::vec3 toGlm(const engine::Vec3& v) { return {v.x, v.y, v.z}; }

glm::mat4 rotationMatrix(const engine::Quat& q) { return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)); }

glm::mat4 transformMatrix(const engine::Vec3& position, const engine::Quat& rotation, const engine::Vec3& scale) {
    glm::mat4 m = rotationMatrix(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position.x, position.y, position.z, 1.0f);
    return m;
}

CameraView::CameraView(const engine::Vec3& position, const engine::Quat& rotation, const Lens& lens, int pixelWidth,
                       int pixelHeight)
    : width_(std::max(pixelWidth, 1)), height_(std::max(pixelHeight, 1)) {
    glm::mat4 pose = transformMatrix(position, rotation, engine::Vec3::one());
    position_ = toGlm(position);
    right_ = glm::vec3(pose[0]);
    up_ = glm::vec3(pose[1]);
    forward_ = glm::vec3(pose[2]);
    // The engine looks along +Z; OpenGL's eye space looks along −Z, so the view mirrors Z. The mirror
    // also flips the winding of every triangle on screen (see the renderer's front-face setting).
    view_ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
    float nearClip = std::max(lens.nearClip, 0.01f);
    float farClip = std::max(lens.farClip, nearClip + 0.1f);
    float fov = std::clamp(lens.fieldOfView, 1.0f, 179.0f);
    projection_ = glm::perspective(glm::radians(fov), static_cast<float>(width_) / static_cast<float>(height_),
                                   nearClip, farClip);
    viewProjection_ = projection_ * view_;
    // The planes of the view volume read straight off the combined matrix's rows.
    const glm::mat4& m = viewProjection_;
    glm::vec4 row[4];
    for (int r = 0; r < 4; ++r) row[r] = {m[0][r], m[1][r], m[2][r], m[3][r]};
    planes_[0] = row[3] + row[0];
    planes_[1] = row[3] - row[0];
    planes_[2] = row[3] + row[1];
    planes_[3] = row[3] - row[1];
    planes_[4] = row[3] + row[2];
    planes_[5] = row[3] - row[2];
    for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

float CameraView::pixelRadius(float radius, float depth) const {
    // projection_[1][1] is 1 / tan(fov / 2): half the screen height spans that many metres per metre of depth.
    return radius * projection_[1][1] * static_cast<float>(height_) * 0.5f / std::max(depth, 1e-3f);
}

bool CameraView::sphereVisible(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

float CameraView::depthOf(const glm::vec3& world) const { return glm::dot(world - position_, forward_); }

ScreenPoint CameraView::toScreen(const glm::vec3& world) const {
    glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
    ScreenPoint out;
    out.depth = depthOf(world);
    // Behind the camera the divide mirrors the point; indicators want the direction, so use |w|.
    float w = std::max(std::abs(clip.w), 1e-6f);
    glm::vec2 ndc(clip.x / w, clip.y / w);
    out.position = {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width_), (0.5f - ndc.y * 0.5f) * static_cast<float>(height_)};
    return out;
}

}  // namespace desktop
