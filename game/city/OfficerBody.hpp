// The city's pads and button zones answer the officer's body only: his sensing trigger and every
// other trigger volume are not him standing there.
#pragma once

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"

namespace game {

inline bool isOfficerBody(const engine::Collider& other) {
    return !other.isTrigger && other.object().compareTag("police");
}

}  // namespace game
