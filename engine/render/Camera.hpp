// A view into the scene: the field of view and clipping distances the desktop draws with, and the
// projections between the world and the screen that game code and the off-screen indicators use. The
// main camera is the first active object tagged "MainCamera" that has an enabled Camera. The camera
// looks along its object's +z axis with +y up.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/render/Screen.hpp"

namespace engine {

class Engine;

class Camera : public Component {
public:
    struct Ray {
        Vec3 origin;     // on the near clipping plane
        Vec3 direction;  // unit length
    };

    // Designer values.
    float fieldOfView = 60.0f;  // degrees, vertical
    float nearClip = 0.3f;      // units
    float farClip = 1000.0f;    // units

    // Null when no active object tagged "MainCamera" has an enabled Camera. Looks the scene up each
    // call; keep the result for the frame where it is asked for often.
    static Camera* main(Engine& engine);

    // Pixels from the bottom-left corner in x and y; z is the depth in units along the view (negative
    // behind the camera, where x and y come out mirrored).
    Vec3 worldToScreen(const Vec3& world, const Screen& screen) const;
    // The ray from the eye through a pixel, starting on the near plane.
    Ray screenPointToRay(const Vec2& pixel, const Screen& screen) const;
    // As above on the engine's Screen service (a default phone screen when none is provided).
    Vec3 worldToScreen(const Vec3& world) const { return worldToScreen(world, screen()); }
    Ray screenPointToRay(const Vec2& pixel) const { return screenPointToRay(pixel, screen()); }
    const Screen& screen() const;

    static void describe(TypeBuilder<Camera>& t) {
        t.field("fieldOfView", &Camera::fieldOfView).field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip);
    }
};

}  // namespace engine
