/*
 * Supplies only tuning: the constructor hands the shared JoystickCore a fixed Variant, and the
 * base does the steering from it.
 */
#include "game/player/joystickmovement1.hpp"

namespace game {

joystickmovement1::joystickmovement1()
    : JoystickCore(Variant{
          .uiTestPerFinger = false,
          .turnWhileShooting = true,
          .weaponAnimation = false,
          .allVehicles = false,
          .wheelYaw = 50.0f,
          .wheelEase = 7.0f,
          .wheelReturn = 10.0f,
      }) {}

}  // namespace game
