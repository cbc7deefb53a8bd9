/*
 * Supplies a ball collider's radius to the physics world and to its type description.
 */
#include "engine/physics/SphereCollider.hpp"

namespace engine {

ShapeDescription SphereCollider::shapeDescription() const {
    ShapeDescription desc;
    desc.kind = ShapeDescription::Kind::Sphere;
    // The other fields keep their defaults, so two sphere descriptions differ only by radius.
    desc.radius = radius;
    return desc;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    describeCollider(t);
    t.field("radius", &SphereCollider::radius);
}

}  // namespace engine
