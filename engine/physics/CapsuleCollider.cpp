/*
 * Copies the capsule's measures, unscaled and unchecked, into its shape description and exposes
 * them as fields.
 */
#include "engine/physics/CapsuleCollider.hpp"

namespace engine {

ShapeDescription CapsuleCollider::shapeDescription() const {
    ShapeDescription desc;
    desc.kind = ShapeDescription::Kind::Capsule;
    desc.radius = radius;
    // End to end: radius 0.5 and height 2 leave a straight middle of 1.
    desc.height = height;
    desc.axis = direction;
    return desc;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    describeCollider(t);
    t.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
