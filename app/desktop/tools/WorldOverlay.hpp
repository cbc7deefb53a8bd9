// What the inspector draws over the world on request: trigger volumes, navigation agents with the
// paths ahead of them, and the path the thumb (a walk_to, the bot) is following.
#pragma once

#include <vector>

#include <imgui.h>

#include "engine/core/Vec3.hpp"

namespace engine {
class Engine;
}

namespace desktop {

class CameraView;
struct ScreenMap;

struct WorldOverlayOptions {
    bool triggers = false;
    bool agents = false;
    bool walk = false;
};

// Counts of what was drawn, for the screenshot sidecar.
struct WorldOverlayStats {
    int triggers = 0;
    int agents = 0;
};

WorldOverlayStats drawWorldOverlay(engine::Engine& engine, const WorldOverlayOptions& options, const CameraView& view,
                                   const ScreenMap& map, const std::vector<engine::Vec3>* walkPath, ImDrawList& list);

}  // namespace desktop
