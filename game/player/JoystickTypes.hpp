// Registers the touch joysticks, so that scene files can name them.
#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// joystickmovement, joystickmovement1.
void registerJoystickTypes(engine::TypeRegistry& types);

}  // namespace game
