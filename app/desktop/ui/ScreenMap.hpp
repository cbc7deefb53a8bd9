// How the engine's screen pixels (origin bottom-left, y up) land in ImGui's window units (origin
// top-left, y down; fewer than pixels on a HiDPI screen).
#pragma once

#include <imgui.h>

#include "engine/core/Vec2.hpp"

namespace desktop {

struct ScreenMap {
    float pixelHeight = 960.0f;
    float pixelsPerUnit = 1.0f;  // drawable pixels per window unit

    ImVec2 toImGui(engine::Vec2 pixel) const {
        return {pixel.x / pixelsPerUnit, (pixelHeight - pixel.y) / pixelsPerUnit};
    }
    float length(float pixels) const { return pixels / pixelsPerUnit; }
};

}  // namespace desktop
