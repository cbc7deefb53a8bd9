// The officer's rank: the bar that fills towards `ranks`, the rise when it is full, and what each rank
// shows (the selected police car from rank 2 on, the rank-gated objects, the tutorial step). Told of
// a rise: the gang selector, the traffic selector, the guide-arrow steps and the tutorial.
#pragma once

#include "engine/core/Ref.hpp"
#include "game/common/Drivable.hpp"
#include "game/common/RankFollowers.hpp"

namespace game {

class policemain;

class RankBar {
public:
    explicit RankBar(policemain& officer) : officer_(officer) {}

    // Finds the tutorial on the main camera and the guide-arrow steps on the officer, if there.
    void start();
    // Per frame: the fill moves towards `ranks` by half a bar a second; a full bar is one rank more.
    void update();
    // From rank 2 on: the saved car is the one shown, the camera's and the joysticks' car. Then
    // `rankcheck` is raised for half a second (rank-gated objects test the rank meanwhile).
    void ranktext();
    // Makes child `index` of carparent the selected car (shown, followed by the camera).
    void selectcar(int index);
    // The selected car as a vehicle the officer can leave, if it is one.
    Drivable* drivable() const { return drivable_; }

private:
    void rise();

    policemain& officer_;
    engine::Ref<Drivable> drivable_;
    engine::Ref<TutorialPrompts> tut_;
    engine::Ref<GuideArrowSteps> arrowtut_;
};

}  // namespace game
