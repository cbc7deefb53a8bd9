/*
 * Adds both joystick classes to the type registry under their own class names, the strings scene
 * files use.
 */
#include "game/player/JoystickTypes.hpp"

#include "engine/core/TypeRegistry.hpp"
#include "game/player/joystickmovement.hpp"
#include "game/player/joystickmovement1.hpp"

namespace game {

void registerJoystickTypes(engine::TypeRegistry& types) {
    types.add<joystickmovement>("joystickmovement");
    types.add<joystickmovement1>("joystickmovement1");
}

}  // namespace game
