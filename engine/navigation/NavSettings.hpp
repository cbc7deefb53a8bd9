// How the walkable mesh of a scene is built: the agent size it is carved for and the grid it is
// sampled on. Read from the scene's settings()["navigation"] object; every key is optional:
//
//   "navigation": {
//     "agentRadius": 0.5,   metres an agent keeps from walls and edges (the mesh is shrunk by it)
//     "agentHeight": 2.0,   metres of headroom an agent needs
//     "maxClimb":    0.4,   metres: the highest step an agent walks up
//     "maxSlope":    45,    degrees: steeper faces are not walkable
//     "cellSize":    0.5,   metres: the grid the surfaces are sampled on; build time grows with the
//                           square of 1/cellSize (0.5 builds a few km² of city in a fraction of a second)
//     "cellHeight":  0.1,   metres: vertical sampling step
//     "tileSize":    64     cells per tile side; a change rebuilds only the tiles it touches
//   }
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct NavSettings {
    float agentRadius = 0.5f;  // metres
    float agentHeight = 2.0f;  // metres
    float maxClimb = 0.4f;     // metres
    float maxSlope = 45.0f;    // degrees
    float cellSize = 0.5f;     // metres
    float cellHeight = 0.1f;   // metres
    int tileSize = 64;         // cells

    // Reads the "navigation" object of a scene's settings. Unknown keys, wrong types and out-of-range
    // values are warned about with `where` (the scene name) and fall back to the default or the limit.
    static NavSettings fromJson(const nlohmann::json& navigation, const std::string& where);

    bool operator==(const NavSettings&) const = default;
};

}  // namespace engine
