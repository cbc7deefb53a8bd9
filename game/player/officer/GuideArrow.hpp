// The officer's guide arrow: a pointer over his head that turns, frame by frame, to where the player
// should go next: back to the start place while the stack is nearly full, to a point another component
// chose (the station, the weapon shop), or to the police car.
#pragma once

#include <vector>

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
    // Where to point for `point` the way he can walk there: the first bend of the walkable path, so
    // that from behind the prison the arrow leads round it to the pad, not through its walls; `point`
    // itself where no path is known.
    engine::Vec3 wayTo(const engine::Vec3& point);

    policemain& officer_;
    bool warnedNoVehicle_ = false;
    // The last path asked for, kept while neither end has moved far.
    engine::Vec3 pathFrom_, pathTo_;
    std::vector<engine::Vec3> path_;
};

}  // namespace game
