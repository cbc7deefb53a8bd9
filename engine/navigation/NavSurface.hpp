// Ground agents walk on: a street, a square, a pavement block. A flat plane (size.y = 0) or a box
// whose top is walkable; faces steeper than the scene's maxSlope are not.
#pragma once

#include "engine/core/TypeBuilder.hpp"
#include "engine/navigation/NavBox.hpp"

namespace engine {

class NavSurface : public NavBox {
public:
    NavSurface() : NavBox(Role::Surface, Vec3{10.0f, 0.0f, 10.0f}) {}

    static void describe(TypeBuilder<NavSurface>& t) {
        t.field("size", &NavBox::size).field("center", &NavBox::center);
    }
};

}  // namespace engine
