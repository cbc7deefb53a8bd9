// The officer's guide arrow: a pointer over his head that turns, frame by frame, to where the player
// should go next: back to the start place while the stack is nearly full, to a point another component
// chose (the station, the weapon shop), or to the police car.
#pragma once

#include "engine/core/Vec3.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class policemain;

class GuideArrow {
public:
    explicit GuideArrow(policemain& officer) : officer_(officer) {}

    // Per frame, a later rule winning the frame: the start place while the stack is one short of full
    // to one over it; `looktran` while `arrowshow`; the car while `carshow`.
    void update();
    // Driving: the selected car lets the officer out. On foot: the arrow is shown on the car.
    void getoutcar();
    // The arrow shown and kept on `point` (the station or the weapon shop point).
    void showpoint(engine::SceneObject* point);
    // The arrow hidden, following nothing.
    void noarrow();

private:
    void turn(const engine::Vec3& point);

    policemain& officer_;
    bool warnedNoVehicle_ = false;
};

}  // namespace game
