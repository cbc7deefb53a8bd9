/*
 * Records which vehicle the officer is in as a pair of flags per vehicle, one on him and one on
 * the main camera's cameramovement. board() and leave() write the pairs; boarded() and followed()
 * read them back. Both tables, kRows and kFlags, are indexed by the Vehicle value, so their
 * entries must keep the enum's order, and a new vehicle needs an entry in each.
 */
#include "game/player/VehicleMode.hpp"

#include <array>
#include <cassert>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/Camera.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"

namespace game {

namespace {

using Row = VehicleMode::Row;

// A 90-pixel drag pushes the car with 90 * 0.5 = 45 and the boat with 90 * 0.6 = 54.
constexpr std::array<Row, 6> kRows{{
    {Vehicle::Car, "car", &cameramovement::target1, 0.5f, 1.0f, 1.0f, 0.0f},
    {Vehicle::Boat, "boat", &cameramovement::target2, 0.6f, -1.0f, 1.7f, 0.0f},
    {Vehicle::JetSki, "jet ski", &cameramovement::target3, 0.5f, 1.0f, 1.15f, 0.0f},
    {Vehicle::Heli, "helicopter", &cameramovement::target4, 0.4f, 1.0f, 0.8f, 5.0f},
    {Vehicle::Heli1, "second helicopter", &cameramovement::target5, 0.4f, 1.0f, 0.5f, 9.0f},
    {Vehicle::Plane, "plane", &cameramovement::target6, 0.4f, 1.0f, 1.0f, 0.0f},
}};

// Null without a main camera or a cameramovement on it; board() and leave() then change the
// officer alone.
cameramovement* followCamera(const policemain& officer) {
    engine::Camera* camera = engine::Camera::main(officer.engine());
    return camera ? camera->getComponent<cameramovement>() : nullptr;
}

}  // namespace

// The flags each vehicle sets; only board and leave write them.
struct VehicleMode::Flags {
    bool policemain::*officer;
    bool cameramovement::*camera;
};

const VehicleMode::Flags& VehicleMode::flags(Vehicle vehicle) {
    static constexpr std::array<Flags, 6> kFlags{{
        {&policemain::cardrive_, &cameramovement::drive_},
        {&policemain::boatdrive_, &cameramovement::driveboat_},
        {&policemain::jetskidrive_, &cameramovement::drivejetski_},
        {&policemain::helifly_, &cameramovement::flyheli_},
        {&policemain::helifly1_, &cameramovement::flyheli1_},
        {&policemain::planefly_, &cameramovement::flyplane_},
    }};
    return kFlags[static_cast<std::size_t>(vehicle)];
}

std::span<const Row> VehicleMode::rows() { return kRows; }
const Row& VehicleMode::row(Vehicle vehicle) { return kRows[static_cast<std::size_t>(vehicle)]; }

std::optional<Vehicle> VehicleMode::boarded(const policemain& officer) {
    std::optional<Vehicle> in;
    // Runs through all rows instead of stopping at the first hit, so that the assert can catch a
    // second flag.
    for (const Row& r : kRows)
        if (officer.*flags(r.vehicle).officer) {
            assert(!in && "the officer is in two vehicles at once");
            in = r.vehicle;
        }
    return in;
}

std::optional<Vehicle> VehicleMode::followed(const cameramovement& camera) {
    for (const Row& r : kRows)
        if (camera.*flags(r.vehicle).camera) return r.vehicle;
    return std::nullopt;
}

void VehicleMode::board(policemain& officer, Vehicle vehicle) {
    if (std::optional<Vehicle> in = boarded(officer)) {
        if (*in == vehicle) return;
        engine::log::error(officer.object().path() + ": boarding the " + row(vehicle).name + " from inside the " +
                           row(*in).name + "; he leaves the " + row(*in).name + " first");
        // Must come before the new flags are set, since leave() clears every vehicle's flag and
        // nowalk_.
        leave(officer);
    }
    // A fight on foot ends as he gets in: his weapon goes away and no member stays taken.
    officer.enemyexit();
    officer.*flags(vehicle).officer = true;
    officer.nowalk_ = true;
    if (cameramovement* camera = followCamera(officer)) camera->*flags(vehicle).camera = true;
}

void VehicleMode::leave(policemain& officer) {
    cameramovement* camera = followCamera(officer);
    // Clears all rows without asking which is set, so it needs no boarded vehicle.
    for (const Row& r : kRows) {
        officer.*flags(r.vehicle).officer = false;
        if (camera) camera->*flags(r.vehicle).camera = false;
    }
    officer.nowalk_ = false;
}

}  // namespace game
