// Keeps its object turned as the main camera is, so a panel over a character's head (a health bar)
// faces the player however the character turns.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace engine {

class Billboard : public Component {
public:
    // After everything has moved: the object takes the main camera's world rotation.
    void lateUpdate() override;

    static void describe(TypeBuilder<Billboard>&) {}
};

}  // namespace engine
