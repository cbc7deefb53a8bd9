// A box-shaped collider: walls, crates, cars, pads and most trigger volumes.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::one();  // full edge lengths in local units, > 0

    ShapeDescription shapeDescription() const override;
    static void describe(TypeBuilder<BoxCollider>& t);
};

}  // namespace engine
