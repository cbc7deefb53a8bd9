// A ball-shaped collider: sensing ranges, pickups, wheels.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // local units, > 0; the largest axis of the world scale applies

    ShapeDescription shapeDescription() const override;
    static void describe(TypeBuilder<SphereCollider>& t);
};

}  // namespace engine
