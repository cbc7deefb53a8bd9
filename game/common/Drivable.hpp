// A vehicle the officer boards and leaves (the police car; the vehicles of the missions may follow).
// The officer and the joystick reach it through this role, so that game/player never includes the
// vehicles, which read the officer back.
#pragma once

#include <array>

#include "engine/core/Ref.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class Drivable {
public:
    virtual ~Drivable() = default;
    // Lets the officer out (the car's getout): he stands beside it again and the camera follows him.
    virtual void getout() = 0;
    // The front wheels the joystick rolls and steers; a vehicle without them leaves both unset.
    virtual std::array<engine::Ref<engine::SceneObject>, 2> frontWheels() const = 0;
    // Its own guide arrow, which the tutorial shows to lead the driver back to the station; a vehicle
    // without one has none.
    virtual engine::SceneObject* guidearrow() const { return nullptr; }
};

}  // namespace game
