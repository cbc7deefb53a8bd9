/*
 * Runs the tutorial prompts from the main camera object, using the saved rank to pick the step.
 * start restores the step a scene begins in, checktut plays the step for the current rank and
 * reports it, and both can set checkdis, which makes update watch for the car or the officer to
 * reach the station at the world origin. Prompts are triggers on an Animator that is woken for
 * each one and put to sleep again later. The officer and car are reached through the follow
 * camera, so steps that need them are skipped without it.
 */
#include "game/progress/tut.hpp"

#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "game/common/Drivable.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"
#include "game/services/reportevent.hpp"

namespace game {

namespace {

constexpr float kAwakeFor = 10.0f;       // seconds after a wake, the controller is looked at again
constexpr double kRecentWake = 8.0;      // ... and kept awake if woken again within this long
constexpr float kMarkerShown = 2.5f;     // seconds the first-arrest marker shows
constexpr float kCarAtStation = 10.0f;   // units from the world origin: the car has arrived
constexpr float kOfficerAtStation = 8.0f;
constexpr std::size_t kMarker = 2;       // the first-arrest marker's entry in target

}  // namespace

// invoke asks for deactiveanim and offtarget1 by the names registered here, so a rename has to
// change both places.
void tut::describe(engine::TypeBuilder<tut>& t) {
    t.field("target", &tut::target)
        .state("checkdis", &tut::checkdis)
        .state("one", &tut::one)
        .state("time", &tut::time)
        .op("checktut", &tut::checktut)
        .op("activeanimator", &tut::activeanimator)
        .op("deactiveanim", &tut::deactiveanim)
        .op("showtarget", &tut::showtarget)
        .op("settut1", &tut::settut1)
        .op("extendshow", &tut::extendshow)
        .op("offtarget", &tut::offtarget)
        .op("offtarget1", &tut::offtarget1)
        .op("Loadrank", &tut::Loadrank);
}

tut* tut::onMainCamera(engine::Engine& engine) {
    engine::Camera* camera = engine::Camera::main(engine);
    return camera ? camera->getComponent<tut>() : nullptr;
}

void tut::awake() {
    prompts_ = getComponent<engine::Animator>();
    camera_ = getComponent<cameramovement>();
}

void tut::load() {
    levelLoader.load(Key::rank);
    levelLoader.load(Key::baseunlock);
    levelLoader.load(Key::extend);
}

void tut::start() {
    if (!prompts_)
        engine::log::warning("tut on " + object().path() + ": no prompt animation controller (Animator) beside it; "
                                                             "no prompt will show");
    if (target.size() <= kMarker)
        engine::log::warning("tut on " + object().path() + ": target lists " + std::to_string(target.size()) +
                             " objects; entry 2, the first-arrest marker, is not there and is not shown");
    load();
    const int rank = levelLoader.rank;
    if (rank == 1) showmarker();
    if (rank == 2) prompt("tut2");
    // Resumes the wait for arrival without firing a trigger; update fires tut5 or tut7 once the
    // car or the officer is near the station.
    if (rank == 4 && levelLoader.baseunlock == 0) {
        activeanimator();
        checkdis = true;
    }
    // With baseunlock at 1 there is no arrival left to wait for, so checkdis stays as it is and
    // the indicators come on at once.
    if (rank == 4 && levelLoader.baseunlock == 1) {
        activeanimator();
        if (policemain* o = officer())
            for (engine::OffscreenIndicator* indicator : o->targets)
                if (indicator) indicator->setEnabled(true);
        fire("tut6");
        showtarget();
    }
}

void tut::checktut() {
    load();
    // Rank 3 and ranks above 4 have no step and fall to the default. Rank 1 shows the marker
    // instead of firing a prompt.
    switch (levelLoader.rank) {
        case 0:
            prompt("tut1");
            break;
        case 1:
            showmarker();
            if (reportevent* r = reporter()) r->reportfinish1();
            break;
        case 2:
            prompt("tut2");
            if (reportevent* r = reporter()) r->reportfinish2();
            break;
        case 4:
            prompt("tut4");
            checkdis = true;
            show(cararrow(), true);
            if (reportevent* r = reporter()) r->reportfinish3();
            break;
        default:
            break;
    }
}

void tut::update() {
    if (!checkdis) return;
    if (camera_ && camera_->drive()) {
        engine::SceneObject* car = camera_->target1;
        // one keeps tut5 from firing again in each frame the car spends within 10 units of the
        // origin.
        if (!one && car && car->position().length() < kCarAtStation) {
            prompt("tut5");
            one = true;
            show(cararrow(), false);
        }
        // While he drives, the check on foot below is not reached, so tut7 and the end of the
        // watch wait until he has left the vehicle.
        return;
    }
    policemain* o = officer();
    if (o && o->object().position().length() < kOfficerAtStation) {
        prompt("tut7");
        o->showbase();
        showtarget();
        checkdis = false;
    }
}

// Wakes the controller before setting the trigger, so that the trigger reaches an enabled
// Animator.
void tut::prompt(std::string_view trigger) {
    activeanimator();
    fire(trigger);
}

bool tut::prompting() const { return prompts_ && prompts_->enabled(); }

void tut::activeanimator() {
    if (prompts_) prompts_->setEnabled(true);
    // The field time hides the inherited time(), hence the qualified call.
    time = engine::Component::time().time();
    invoke("deactiveanim", kAwakeFor);
}

// Measures from the latest wake, not from the one that scheduled this call. After wakes at 0 s and
// 5 s, the call at 10 s sees 5 s and does nothing; the call at 15 s sees 10 s, more than 8, and
// disables the controller.
void tut::deactiveanim() {
    // A prompt fired meanwhile keeps the controller awake for its own ten seconds.
    if (engine::Component::time().time() - time > kRecentWake && prompts_) prompts_->setEnabled(false);
}

void tut::fire(std::string_view trigger) {
    if (prompts_) prompts_->setTrigger(trigger);
}

// Enables indicators only; an object hidden by offtarget stays hidden.
void tut::showtarget() {
    for (engine::SceneObject* o : target)
        if (auto* indicator = o ? o->getComponent<engine::OffscreenIndicator>() : nullptr) indicator->setEnabled(true);
}

// Unlike prompt, this and extendshow do not wake the controller or renew its time awake.
void tut::settut1() { fire("tut1"); }
void tut::extendshow() { fire("tut8"); }

void tut::offtarget() {
    for (engine::SceneObject* o : target) show(o, false);
}

void tut::offtarget1() {
    if (target.size() > kMarker) show(target[kMarker], false);
}

// The size check covers a target list too short to hold entry 2; the marker then neither shows nor
// schedules its hiding.
void tut::showmarker() {
    if (target.size() <= kMarker) return;
    show(target[kMarker], true);
    invoke("offtarget1", kMarkerShown);
}

policemain* tut::officer() const {
    engine::SceneObject* o = camera_ ? camera_->target.get() : nullptr;
    return o ? o->getComponent<policemain>() : nullptr;
}

reportevent* tut::reporter() const {
    policemain* o = officer();
    return o ? o->getComponent<reportevent>() : nullptr;
}

// Follows camera, car and Drivable in turn and gives null as soon as one of them is absent.
engine::SceneObject* tut::cararrow() const {
    engine::SceneObject* car = camera_ ? camera_->target1.get() : nullptr;
    const Drivable* vehicle = car ? car->getComponent<Drivable>() : nullptr;
    return vehicle ? vehicle->guidearrow() : nullptr;
}

}  // namespace game
