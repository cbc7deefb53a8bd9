// Draws the off-screen indicators: an arrow at the screen edge pointing towards each marked object that
// is out of view, in the indicator's colour.
#pragma once

#include <vector>

#include <imgui.h>

#include "app/desktop/ui/ScreenMap.hpp"

namespace engine {
class Camera;
class OffscreenIndicator;
struct Screen;
}  // namespace engine

namespace desktop {

// Returns how many arrows were drawn.
int drawIndicators(const std::vector<const engine::OffscreenIndicator*>& indicators, const engine::Camera& camera,
                   const engine::Screen& screen, const ScreenMap& map, ImDrawList& list);

}  // namespace desktop
