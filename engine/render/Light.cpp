#include "engine/render/Light.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {

void Light::awake() {
    if (type != "directional" && type != "point")
        log::error("Light on " + object().path() + ": unknown type '" + type + "' (directional or point); drawn as directional");
}

}  // namespace engine
