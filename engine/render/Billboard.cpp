/*
 * Turns an object with the main camera.
 */
#include "engine/render/Billboard.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"

namespace engine {

void Billboard::lateUpdate() {
    // With no main camera, the rotation stays unchanged.
    if (Camera* camera = Camera::main(engine())) object().setRotation(camera->object().rotation());
}

}  // namespace engine
