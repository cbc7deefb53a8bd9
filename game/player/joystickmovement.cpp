#include "game/player/joystickmovement.hpp"

namespace game {

joystickmovement::joystickmovement()
    : JoystickCore(Variant{
          .uiTestPerFinger = true,
          .turnWhileShooting = false,  // a shooting officer keeps facing his enemy
          .weaponAnimation = true,
          .allVehicles = true,
          .wheelYaw = 3.0f,
          .wheelEase = 4.0f,
          .wheelReturn = 5.0f,
      }) {}

}  // namespace game
