/*
 * Checks a light's kind as it wakes; an unknown one is logged but kept, so isPoint() stays false.
 */
#include "engine/render/Light.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

void Light::awake() {
    if (kind != "directional" && kind != "point")
        log::error("Light on " + object().path() + ": unknown kind '" + kind + "' (directional or point); drawn as directional");
}

}  // namespace engine
