// The officer while a vehicle carries him: his figure hidden and his body out of the physics, and both
// given back when he gets out. Every vehicle (car, boat, jet ski, plane, helicopters) uses these in the
// order of its own boarding and leaving steps, so the two halves are separate calls.
#pragma once

#include "engine/core/Vec3.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class policemain;
enum class Vehicle;

// Shows or hides every skinned mesh of the officer, and the tutorial's arrow at his feet while it is
// pointing (arrowtut.look).
void showOfficerFigure(policemain& officer, bool on);
// Puts the officer's body back into the physics (dynamic, his capsule and sphere colliders on) or takes
// it out (kinematic, those colliders off), so that a vehicle carries him without touching him.
void setOfficerPhysical(policemain& officer, bool on);

// The boat, the jet ski and the plane take him away from the city hub's buttons: into the seat (his
// vehicle mode, the hub's car-close button hidden, no enemy, figure and body out) and back out at `at`
// (body and figure back, the button shown again).
void takeSeat(policemain& officer, Vehicle vehicle);
void leaveSeat(policemain& officer, const engine::Vec3& at);

// The officer a vehicle deals with: the one it remembered, else the object tagged "police" in its scene
// (a vehicle he never touched may still be told to let him out, or be shot while parked). Null when
// the scene has no officer.
policemain* officerFor(engine::SceneObject* remembered, const engine::SceneObject& vehicle);

// Writes `placement` into the interstitial dictionary (unless it is null: the call alone) and asks for
// an interstitial, which the manager alone decides to show.
void requestInterstitial(const char* placement);

}  // namespace game
