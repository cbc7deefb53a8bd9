/*
 * Turns each indicator's edge position and angle into a dark disc, a coloured ring and an arrow on
 * an ImGui draw list. The engine decides whether there is a mark, ScreenMap converts its position,
 * and drawEdgeArrow does the arrow.
 */
#include "app/desktop/ui/IndicatorDrawer.hpp"

#include <cmath>

#include "app/desktop/ui/UiShapes.hpp"
#include "engine/render/OffscreenIndicator.hpp"

namespace desktop {

int drawIndicators(const std::vector<const engine::OffscreenIndicator*>& indicators, const engine::Camera& camera,
                   const engine::Screen& screen, const ScreenMap& map, ImDrawList& list) {
    int drawn = 0;
    for (const engine::OffscreenIndicator* indicator : indicators) {
        auto mark = indicator->mark(camera, screen);
        if (!mark) continue;
        ImVec2 at = map.toImGui(mark->position);
        float radians = mark->angle * 3.14159265f / 180.0f;
        const engine::Color& c = indicator->color;
        ImU32 colour = ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a});
        // A disc with the arrow reaching past it towards the target, readable on any background.
        float size = map.length(30.0f);
        list.AddCircleFilled(at, size * 0.5f, IM_COL32(20, 20, 30, 170), 24);
        list.AddCircle(at, size * 0.5f, colour, 24, 2.0f);
        // At 2 pixels per unit, size is 15: the disc's radius is 7.5 and the tip lies 16.5 from
        // its centre. The sine is subtracted because y runs down here.
        ImVec2 tip{at.x + std::cos(radians) * size * 1.1f, at.y - std::sin(radians) * size * 1.1f};
        drawEdgeArrow(list, tip, radians, size * 1.2f, colour);
        ++drawn;
    }
    return drawn;
}

}  // namespace desktop
