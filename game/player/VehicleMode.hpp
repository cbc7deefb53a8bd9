// Which vehicle the officer is in, and what each vehicle asks of the joystick and the follow camera.
// Boarding and leaving are the only writers of the officer's vehicle flags (cardrive, boatdrive,
// jetskidrive, helifly, helifly1, planefly), his nowalk and the camera's matching modes (drive,
// driveboat, drivejetski, flyheli, flyheli1, flyplane), so the officer is in one vehicle at most and
// the joystick and the camera always agree on which. A vehicle's own boarding and leaving sequences
// (hiding the officer, his colliders, sirens, interstitials) stay with the vehicle and call these.
#pragma once

#include <optional>
#include <span>

#include "engine/core/Ref.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class cameramovement;
class policemain;

enum class Vehicle { Car, Boat, JetSki, Heli, Heli1, Plane };

class VehicleMode {
public:
    struct Row {
        Vehicle vehicle;
        const char* name;
        // The camera's follow target for it (target1 the car .. target6 the plane); the joystick takes
        // the vehicles other than the car from there too.
        engine::Ref<engine::SceneObject> cameramovement::*target;
        float push;         // joystick: acceleration per screen pixel of drag, along the drag
        float facing;       // +1 the vehicle turns to face its push, -1 away from it (the boat)
        float offsetScale;  // camera: how many times caroffset it sits from the vehicle
        float back;         // camera: units further back along the world's z axis
    };

    // One row per vehicle, in the order of the vehicle flags.
    static std::span<const Row> rows();
    static const Row& row(Vehicle vehicle);

    // The vehicle the officer is in, if any.
    static std::optional<Vehicle> boarded(const policemain& officer);
    // The vehicle the camera follows, if any.
    static std::optional<Vehicle> followed(const cameramovement& camera);

    // The officer gets into `vehicle`: he stops fighting (enemyexit), its flag and nowalk on him, its
    // mode on the main camera's follow camera. Boarding from inside another vehicle is a mistake of the caller: it is logged
    // and the officer leaves that one first, so that one mode stays set.
    static void board(policemain& officer, Vehicle vehicle);
    // The officer gets out of whatever he is in: every vehicle flag, nowalk and the camera's vehicle
    // modes are cleared. Nothing happens on foot.
    static void leave(policemain& officer);

private:
    struct Flags;
    static const Flags& flags(Vehicle vehicle);
};

}  // namespace game
