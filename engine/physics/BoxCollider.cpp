/*
 * Copies the box's edge lengths, unscaled, into its shape description and exposes them as a field.
 */
#include "engine/physics/BoxCollider.hpp"

namespace engine {

ShapeDescription BoxCollider::shapeDescription() const {
    ShapeDescription desc;
    desc.kind = ShapeDescription::Kind::Box;
    desc.size = size;
    return desc;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describeCollider(t);
    t.field("size", &BoxCollider::size);
}

}  // namespace engine
