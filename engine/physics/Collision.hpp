// A physical contact as one side sees it: everything in it describes the OTHER side of the pair.
#pragma once

#include "engine/core/Vec3.hpp"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

struct Collision {
    SceneObject* object = nullptr;   // the other collider's object
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the body the other collider belongs to; null for static ones
    Vec3 point;                      // world position of the pair's first contact point
    Vec3 normal;                     // unit normal at that point, pointing from the other side towards this one
    Vec3 relativeVelocity;           // other side's velocity minus this side's, as they met (before the step)
};

}  // namespace engine
