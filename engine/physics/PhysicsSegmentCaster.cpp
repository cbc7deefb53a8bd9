/*
 * Forwards a segment cast to the physics world and copies object, point and distance out of its
 * hit; a miss stays an empty optional.
 */
#include "engine/physics/PhysicsSegmentCaster.hpp"

#include "engine/physics/PhysicsWorld.hpp"

namespace engine {

std::optional<SegmentHit> PhysicsSegmentCaster::castSegment(const Vec3& from, const Vec3& to,
                                                            std::uint32_t layerMask) const {
    std::optional<RaycastHit> hit = world_.castSegment(from, to, layerMask);
    if (!hit) return std::nullopt;
    return SegmentHit{hit->object, hit->point, hit->distance};
}

}  // namespace engine
