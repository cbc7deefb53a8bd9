// The shape a collider asks the physics world for, in the collider object's own unscaled space; the
// world compares it every step, so changing a collider's size at run time rebuilds its shape.
#pragma once

#include <cstdint>

#include "engine/core/Vec3.hpp"

namespace engine {

struct ShapeDescription {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    Vec3 size;                  // box: full edge lengths
    float radius = 0.0f;        // sphere, capsule
    float height = 0.0f;        // capsule: end to end, caps included
    int axis = 1;               // capsule: 0 x, 1 y, 2 z
    std::uint64_t meshKey = 0;  // mesh: changes whenever its triangles or boxes change

    friend bool operator==(const ShapeDescription&, const ShapeDescription&) = default;
};

}  // namespace engine
