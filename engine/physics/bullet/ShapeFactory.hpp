// Turns a collider's shape description and world scale into Bullet shapes. Internal to engine/physics.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ShapeDescription.hpp"

namespace engine {
class Collider;
}

namespace engine::detail {

// A built shape and everything it points into (Bullet shapes do not own their parts or mesh data).
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<btScalar> vertices;
    std::vector<int> indices;

    explicit operator bool() const { return shape != nullptr; }
};

// Content problems: a bit (so each is reported once per collider) and the message.
using ShapeWarning = std::function<void(unsigned bit, const std::string& message)>;

// Sizes below this are raised to it: Bullet's shapes need some thickness.
inline constexpr float kMinShapeSize = 1e-3f;

// Builds the shape at `worldScale` (absolute lossy scale). Out-of-range sizes are clamped and warned
// about; a mesh without triangles or boxes builds nothing.
BuiltShape buildShape(const Collider& collider, const ShapeDescription& desc, const Vec3& worldScale,
                      const ShapeWarning& warn);

}  // namespace engine::detail
