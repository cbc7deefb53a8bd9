// The car-only touch joystick: the same floating stick as joystickmovement, but it steers nothing but
// the police car, with a sharper front-wheel turn, turns the officer even while he shoots and sets only
// his "run" and "walk" animation.
#pragma once

#include "game/player/JoystickCore.hpp"

namespace game {

class joystickmovement1 : public JoystickCore {
public:
    joystickmovement1();

    static void describe(engine::TypeBuilder<joystickmovement1>& t) { describeJoystick(t); }
};

}  // namespace game
