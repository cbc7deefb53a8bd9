// The tutorial prompts on the main camera: a prompt animation controller whose triggers ("tut1" ...
// "tut9", "tut77") play the on-screen hints, the prompt for each new rank, and during rank 4 the watch
// on the officer's way back to the station (near the world origin). Other components fire a prompt
// with prompt(trigger), which wakes the controller first; it goes to sleep 10 s after the last wake,
// and what it shows goes with it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/common/RankFollowers.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class Animator;
class Engine;
class SceneObject;
}  // namespace engine

namespace game {

class cameramovement;
class policemain;
class reportevent;

class tut : public engine::Component, public TutorialPrompts {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    // The tutorial's target objects: entry 2 is the marker shown after the first delivery; entries
    // with an off-screen indicator get it switched on when the player is sent on from the station.
    std::vector<engine::Ref<engine::SceneObject>> target;

    // ---- State -------------------------------------------------------------------------------------
    bool checkdis = false;  // rank 4: watching the way back to the station
    bool one = false;       // the in-car prompt has been shown
    // Game seconds of the last wake of the prompts. (It hides Component::time(): read the clock as
    // engine::Component::time() in here.)
    double time = 0.0;

    // The tutorial on the main camera, if it has one.
    static tut* onMainCamera(engine::Engine& engine);

    // Wakes the prompts, then fires `trigger` on them: how every prompt of the game is shown.
    void prompt(std::string_view trigger);
    // The prompt controller is awake (8.1's weapon prompt only plays then).
    bool prompting() const;

    // The prompt for the new rank (after each rise): rank 1 the first-arrest marker, 2 "tut2",
    // 4 "tut4" and the watch on the way to the station.
    void checktut() override;
    // Wakes the prompt controller, notes the time and looks again in 10 s (deactiveanim).
    void activeanimator() override;
    // Puts the controller to sleep unless it was woken within the last 8 s.
    void deactiveanim();
    // Switches on the off-screen indicator of every target that has one.
    void showtarget();
    // Bound in the scene: fire "tut1" and "tut8" (without waking the controller).
    void settut1();
    void extendshow();
    // Bound in the scene and delayed calls: hide every target; hide the first-arrest marker.
    void offtarget();
    void offtarget1();
    void Loadrank() { levelLoader.load(Key::rank); }

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<tut>& t);

private:
    void load();
    void fire(std::string_view trigger);
    void showmarker();
    policemain* officer() const;
    reportevent* reporter() const;
    engine::SceneObject* cararrow() const;

    engine::Ref<engine::Animator> prompts_;
    engine::Ref<cameramovement> camera_;
};

}  // namespace game
