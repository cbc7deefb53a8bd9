// The shapes UI images are drawn as: the designer's sprite name picks a rounded panel, a circle, a
// ring, a star, an arrow or a plain rectangle, so the game reads as drawn art, not grey boxes.
#pragma once

#include <string_view>

#include <imgui.h>

#include "engine/ui/Image.hpp"

namespace desktop {

enum class SpriteShape { Rect, Rounded, Circle, Ring, Star, Arrow, Lock, Play };

// "" and "rect" are plain rectangles; "circle", "knob", "joystick", "dot" circles; "ring" an outline;
// "star"; "arrow" a triangle pointing up; "lock" a padlock (a locked slot); "play" or "video" a play
// triangle in a circle (a rewarded video); anything else (a picture name) a rounded panel.
SpriteShape spriteShape(std::string_view sprite);

void drawSprite(ImDrawList& list, SpriteShape shape, ImVec2 min, ImVec2 max, ImU32 colour);
// A pie of `fill` (0..1) of the sprite, starting at the origin's side and turning as asked.
void drawRadialFill(ImDrawList& list, SpriteShape shape, ImVec2 min, ImVec2 max, ImU32 colour, float fill,
                    engine::FillOrigin origin, bool clockwise);
void drawButtonFace(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 colour);
// An arrow head pointing `radians` (counter-clockwise from +x, y up as the engine counts) at `tip`.
void drawEdgeArrow(ImDrawList& list, ImVec2 tip, float radians, float size, ImU32 colour);

}  // namespace desktop
