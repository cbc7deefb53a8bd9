/*
 * Turns world points into screen pixels and pixels back into world rays, from the current position
 * and rotation of the camera's object. Both directions scale by the tangent of half the vertical
 * field of view, and x also by the screen's aspect. They therefore undo each other while given the
 * same Screen and an unmoved camera.
 */
#include "engine/render/Camera.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

namespace {

float tanHalfFov(float fieldOfView) { return std::tan(fieldOfView * kDegToRad * 0.5f); }

}  // namespace

Camera* Camera::main(Engine& engine) {
    for (SceneObject* o : engine.findAllWithTag("MainCamera"))
        if (auto* camera = o->getComponent<Camera>(); camera && camera->enabled()) return camera;
    return nullptr;
}

const Screen& Camera::screen() const {
    static const Screen fallback;
    const Screen* provided = engine().find<Screen>();
    return provided ? *provided : fallback;
}

Vec3 Camera::worldToScreen(const Vec3& world, const Screen& screen) const {
    const SceneObject& o = object();
    Vec3 local = o.rotation().inverse() * (world - o.position());
    float depth = local.z;
    // A point in the eye's own plane has no projection; nudge it so the result stays finite.
    float d = std::fabs(depth) < 1e-6f ? std::copysign(1e-6f, depth) : depth;
    float t = tanHalfFov(fieldOfView);
    float ndcX = local.x / (d * t * screen.aspect());
    // At 60 degrees t is about 0.577, so a point 10 units ahead and 5.77 up gives ndcY 1, the top
    // edge.
    float ndcY = local.y / (d * t);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(screen.width),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(screen.height), depth};
}

Camera::Ray Camera::screenPointToRay(const Vec2& pixel, const Screen& screen) const {
    const SceneObject& o = object();
    float t = tanHalfFov(fieldOfView);
    float ndcX = 2.0f * pixel.x / static_cast<float>(screen.width) - 1.0f;
    float ndcY = 2.0f * pixel.y / static_cast<float>(screen.height) - 1.0f;
    // Kept unnormalised with z at 1, so that scaling by nearClip reaches depth nearClip at each
    // pixel, on a flat plane.
    Vec3 local{ndcX * t * screen.aspect(), ndcY * t, 1.0f};
    Quat rotation = o.rotation();
    return Ray{o.position() + rotation * (local * nearClip), (rotation * local).normalized()};
}

}  // namespace engine
