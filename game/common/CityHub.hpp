// The city hub on the officer (cityupgrade): the guide arrow's last tutorial step unlocks its city
// button. The hub reads the tutorial back, so the tutorial knows it only by this role.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class CityHub {
public:
    virtual ~CityHub() = default;
    // The city-upgrade button (its child 0 is the marker that draws the eye to it); none if unset.
    virtual engine::SceneObject* cityButton() const = 0;
};

}  // namespace game
