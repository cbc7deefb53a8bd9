// A capsule-shaped collider: the bodies of people (the officer, criminals, pedestrians).
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // local units, > 0
    float height = 2.0f;  // end to end along `direction`, caps included; below 2·radius it is a ball
    int direction = 1;    // the long axis: 0 x, 1 y, 2 z

    ShapeDescription shapeDescription() const override;
    static void describe(TypeBuilder<CapsuleCollider>& t);
};

}  // namespace engine
