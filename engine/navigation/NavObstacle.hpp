// A building, wall or barrier that agents walk around: the mesh is carved out under and around it
// (by the agent radius). Switched on later (a district opening), it cuts routes at the next frame step.
// Meant for things that stand still; moving one rebuilds the tiles it touches every time it moves.
#pragma once

#include "engine/core/TypeBuilder.hpp"
#include "engine/navigation/NavBox.hpp"

namespace engine {

class NavObstacle : public NavBox {
public:
    NavObstacle() : NavBox(Role::Obstacle, Vec3{1.0f, 1.0f, 1.0f}) {}

    static void describe(TypeBuilder<NavObstacle>& t) {
        t.field("size", &NavBox::size).field("center", &NavBox::center);
    }
};

}  // namespace engine
