// The one collision query effects need: the first solid collider on a short segment. The physics world
// provides it; modules that must not depend on physics (particle projectiles) find it as a service.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Vec3.hpp"

namespace engine {

class SceneObject;

struct SegmentHit {
    SceneObject* object = nullptr;
    Vec3 point;
    float distance = 0.0f;
};

class SegmentCaster {
public:
    virtual ~SegmentCaster() = default;
    // Trigger volumes are ignored; `layerMask` has one bit per layer.
    virtual std::optional<SegmentHit> castSegment(const Vec3& from, const Vec3& to,
                                                  std::uint32_t layerMask = 0xffffffffu) const = 0;
};

}  // namespace engine
