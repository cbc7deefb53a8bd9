// What a ray cast or a segment cast hit first.
#pragma once

#include <cstdint>

#include "engine/core/Vec3.hpp"

namespace engine {

class Collider;
class SceneObject;

// Every layer: the default mask of queries.
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's object
    Vec3 point;                     // world position of the hit
    Vec3 normal;                    // surface normal at the hit, facing the ray's origin
    float distance = 0.0f;          // from the origin along the ray
};

}  // namespace engine
