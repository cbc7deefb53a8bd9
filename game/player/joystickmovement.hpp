// The floating touch joystick on the screen canvas: wherever the player puts a finger down outside the
// buttons the stick appears, and the drag walks, turns and animates the officer and, while he is inside
// one, pushes and turns the car, boat, jet ski, either helicopter or the plane.
#pragma once

#include "game/player/JoystickCore.hpp"

namespace game {

class joystickmovement : public JoystickCore {
public:
    joystickmovement();

    static void describe(engine::TypeBuilder<joystickmovement>& t) { describeJoystick(t); }
};

}  // namespace game
