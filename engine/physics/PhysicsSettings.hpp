// The physics part of a scene file's "settings": gravity, layer names and the layer pairs that never
// meet. The format, with every key optional:
//
//   "physics": {
//     "gravity": [0, -9.81, 0],
//     "layers": ["Default", "", "", "", "", "", "", "", "Player", "Sensor", "Region"],
//     "ignore": [["Sensor", "Region"], ["Debris", "Debris"], [8, 12]]
//   }
//
// "layers" lists names by layer number (an empty string leaves a number unnamed); the object form
// {"8": "Player", "9": "Sensor"} names only some. "ignore" lists pairs by name or number; every pair
// not listed meets.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Vec3.hpp"
#include "engine/physics/PhysicsLayers.hpp"

namespace engine {

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    PhysicsLayers layers;

    // Reads the "physics" object. Bad entries are skipped with a warning that names `context` (the
    // scene) and the entry; the rest still applies.
    static PhysicsSettings fromJson(const nlohmann::json& physics, std::string_view context);
};

}  // namespace engine
