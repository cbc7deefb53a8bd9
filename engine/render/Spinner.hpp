// Turns its object about an axis at a steady rate while enabled (helicopter rotors, spinning only in
// flight).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {

class Spinner : public Component {
public:
    // Designer values.
    Vec3 axis = Vec3::up();  // in the object's local space
    float speed = 720.0f;    // degrees per second; negative turns the other way

    // Turns the object by speed × frame time about the axis.
    void update() override;

    static void describe(TypeBuilder<Spinner>& t) { t.field("axis", &Spinner::axis).field("speed", &Spinner::speed); }
};

}  // namespace engine
