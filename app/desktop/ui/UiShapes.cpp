/*
 * Maps sprite names to a small set of shapes and draws them with ImGui primitives inside a given
 * box, so no image files are needed. spriteShape picks the shape, then drawSprite paints it whole
 * or drawRadialFill paints a pie of it; the button face and edge arrow stand alone. Angles are in
 * radians with y running down, so they grow clockwise on screen, except the one drawEdgeArrow
 * takes.
 */
#include "app/desktop/ui/UiShapes.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace desktop {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Scales the colour channels and leaves alpha alone, so a see-through sprite keeps a see-through
// edge.
ImU32 darker(ImU32 colour, float factor) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    return ImGui::ColorConvertFloat4ToU32({c.x * factor, c.y * factor, c.z * factor, c.w});
}

ImVec2 centreOf(ImVec2 min, ImVec2 max) { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }

}  // namespace

// The first match wins, so the order matters: "circle_arrow" becomes a circle, since that test
// precedes the arrow's. Matching ignores ASCII case; an empty name gives a plain rectangle and an
// unknown one a rounded rectangle.
SpriteShape spriteShape(std::string_view sprite) {
    std::string s(sprite);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s.empty() || s == "rect" || s == "square" || s == "none") return SpriteShape::Rect;
    if (s == "ring" || s == "outline") return SpriteShape::Ring;
    if (s.find("circle") != std::string::npos || s == "knob" || s.find("joystick") != std::string::npos || s == "dot" ||
        s == "coin")
        return SpriteShape::Circle;
    if (s.find("star") != std::string::npos) return SpriteShape::Star;
    if (s.find("arrow") != std::string::npos) return SpriteShape::Arrow;
    if (s == "lock") return SpriteShape::Lock;
    if (s == "play" || s == "video") return SpriteShape::Play;
    return SpriteShape::Rounded;
}

void drawSprite(ImDrawList& list, SpriteShape shape, ImVec2 min, ImVec2 max, ImU32 colour) {
    ImVec2 c = centreOf(min, max);
    float w = max.x - min.x, h = max.y - min.y;
    // Half the shorter side, so round shapes stay round and centred in a stretched box.
    float r = std::min(w, h) * 0.5f;
    switch (shape) {
        case SpriteShape::Rect:
            list.AddRectFilled(min, max, colour);
            break;
        case SpriteShape::Rounded:
            // The corner radius is capped at 18: a box 40 high and wider than that gets 10, while
            // one 100 high would get 25 and is held to 18.
            list.AddRectFilled(min, max, colour, std::min(r * 0.5f, 18.0f));
            list.AddRect(min, max, darker(colour, 0.7f), std::min(r * 0.5f, 18.0f), 0, std::max(1.0f, r * 0.06f));
            break;
        case SpriteShape::Circle:
            list.AddCircleFilled(c, r, colour, 32);
            break;
        case SpriteShape::Ring:
            // The stroke straddles its radius: for r = 50 it is 6 thick around 46, so the outer
            // edge at 49 stays within the box.
            list.AddCircle(c, r * 0.92f, colour, 32, std::max(2.0f, r * 0.12f));
            break;
        case SpriteShape::Star: {
            ImVec2 points[10];
            // Ten points 36 degrees apart, starting straight up, alternate between the full radius
            // and 0.45 of it to give five tips.
            for (int i = 0; i < 10; ++i) {
                float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
                float radius = i % 2 == 0 ? r : r * 0.45f;
                points[i] = {c.x + std::cos(a) * radius, c.y + std::sin(a) * radius};
            }
            // A star is not convex: fan it from the centre.
            for (int i = 0; i < 10; ++i) list.AddTriangleFilled(c, points[i], points[(i + 1) % 10], colour);
            break;
        }
        case SpriteShape::Arrow:
            list.AddTriangleFilled({c.x, min.y}, {max.x, max.y}, {min.x, max.y}, colour);
            break;
        case SpriteShape::Lock: {
            // A shackle over the lower half, the body with a dark keyhole.
            const float bodyTop = min.y + h * 0.45f;
            const float shackle = std::min(w, h) * 0.28f;
            // With y down, the angles from pi to 2 pi pass over the top, giving the upper half
            // circle. Its ends meet the body's top edge.
            list.PathArcTo({c.x, bodyTop}, shackle, kPi, 2.0f * kPi, 16);
            list.PathStroke(colour, 0, std::max(2.0f, w * 0.12f));
            list.AddRectFilled({min.x + w * 0.1f, bodyTop}, {max.x - w * 0.1f, max.y}, colour, w * 0.1f);
            list.AddCircleFilled({c.x, bodyTop + (max.y - bodyTop) * 0.42f}, w * 0.09f, darker(colour, 0.35f), 12);
            break;
        }
        case SpriteShape::Play:
            list.AddCircleFilled(c, r, colour, 32);
            list.AddTriangleFilled({c.x - r * 0.32f, c.y - r * 0.45f}, {c.x + r * 0.5f, c.y}, {c.x - r * 0.32f, c.y + r * 0.45f},
                                   IM_COL32(255, 255, 255, 235));
            break;
    }
}

void drawRadialFill(ImDrawList& list, SpriteShape shape, ImVec2 min, ImVec2 max, ImU32 colour, float fill,
                    engine::FillOrigin origin, bool clockwise) {
    ImVec2 c = centreOf(min, max);
    float w = max.x - min.x, h = max.y - min.y;
    // Screen angles (y down): the origin's side is where the sweep starts.
    float start = -kPi / 2;  // top
    if (origin == engine::FillOrigin::Right) start = 0.0f;
    else if (origin == engine::FillOrigin::Bottom) start = kPi / 2;
    else if (origin == engine::FillOrigin::Left) start = kPi;
    // Positive angles turn clockwise here. A fill of 0.25 from the top, clockwise, sweeps pi / 2
    // and ends at the right.
    float sweep = 2.0f * kPi * std::clamp(fill, 0.0f, 1.0f) * (clockwise ? 1.0f : -1.0f);
    bool round = shape == SpriteShape::Circle || shape == SpriteShape::Ring;
    // A rectangle's pie reaches its corners and is clipped to it; a circle's stays inside the circle.
    float rx = round ? std::min(w, h) * 0.5f : w;
    // With the full width and height as radii, the pie's curve lies beyond the corners; half of
    // them would cut the corners off.
    float ry = round ? std::min(w, h) * 0.5f : h;
    // A full turn uses 48 slices and a quarter 12; small fills still get 3.
    int steps = std::max(3, static_cast<int>(std::abs(sweep) / (2.0f * kPi) * 48.0f));
    list.PushClipRect(min, max, true);
    ImVec2 prev{c.x + std::cos(start) * rx, c.y + std::sin(start) * ry};
    for (int i = 1; i <= steps; ++i) {
        float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        ImVec2 next{c.x + std::cos(a) * rx, c.y + std::sin(a) * ry};
        list.AddTriangleFilled(c, prev, next, colour);
        prev = next;
    }
    list.PopClipRect();
}

void drawButtonFace(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 colour) {
    float rounding = std::min(max.x - min.x, max.y - min.y) * 0.25f;
    // A darker lip under the face makes it look raised, like a phone game's button.
    float lip = std::max(2.0f, (max.y - min.y) * 0.08f);
    // The base starts one lip lower and the face ends one lip higher, so a strip of the dark base
    // shows below. For a button 50 high the lip is 4.
    list.AddRectFilled({min.x, min.y + lip}, {max.x, max.y}, darker(colour, 0.65f), rounding);
    list.AddRectFilled(min, {max.x, max.y - lip}, colour, rounding);
}

void drawEdgeArrow(ImDrawList& list, ImVec2 tip, float radians, float size, ImU32 colour) {
    // The engine's angle counts with y up; ImGui's y runs down.
    ImVec2 d{std::cos(radians), -std::sin(radians)};
    // Perpendicular to the direction, to spread the two tail corners to either side.
    ImVec2 n{-d.y, d.x};
    // Long and narrow, so the direction reads at a glance rather than as a warning sign.
    ImVec2 back{tip.x - d.x * size, tip.y - d.y * size};
    // The notch lies 0.7 of the way back, which makes the arrow concave, so it is filled as two
    // triangles sharing the line from tip to notch. Pointing right with size 10 and the tip at (0,
    // 0), the notch is at (-7, 0) and the tail corners at (-10, 4.2) and (-10, -4.2).
    ImVec2 notch{tip.x - d.x * size * 0.7f, tip.y - d.y * size * 0.7f};
    ImVec2 left{back.x + n.x * size * 0.42f, back.y + n.y * size * 0.42f};
    ImVec2 right{back.x - n.x * size * 0.42f, back.y - n.y * size * 0.42f};
    list.AddTriangleFilled(tip, left, notch, colour);
    list.AddTriangleFilled(tip, notch, right, colour);
    ImVec2 outline[4] = {tip, left, notch, right};
    list.AddPolyline(outline, 4, IM_COL32(0, 0, 0, 170), ImDrawFlags_Closed, 2.0f);
}

}  // namespace desktop
