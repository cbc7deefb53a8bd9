// The physics world as the segment-cast service that particle effects use for their projectiles.
#pragma once

#include "engine/core/SegmentCaster.hpp"

namespace engine {

class PhysicsWorld;

class PhysicsSegmentCaster : public SegmentCaster {
public:
    explicit PhysicsSegmentCaster(const PhysicsWorld& world) : world_(world) {}
    // PhysicsWorld::castSegment, reduced to what effects read.
    std::optional<SegmentHit> castSegment(const Vec3& from, const Vec3& to, std::uint32_t layerMask) const override;

private:
    const PhysicsWorld& world_;
};

}  // namespace engine
