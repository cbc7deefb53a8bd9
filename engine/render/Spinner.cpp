/*
 * Scales the turn by frame time, so 720 degrees per second over 0.5 seconds gives 360.
 */
#include "engine/render/Spinner.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace engine {

void Spinner::update() { object().rotate(axis, speed * time().deltaTime(), /*selfSpace=*/true); }

}  // namespace engine
