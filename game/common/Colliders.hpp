// A body that has fallen or been caught is out of the way: none of its colliders touches anything.
#pragma once

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"

namespace game {

inline void disableColliders(engine::SceneObject& object) {
    for (const auto& c : object.components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) collider->setEnabled(false);
}

}  // namespace game
