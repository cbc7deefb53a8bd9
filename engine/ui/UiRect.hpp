// Where a UI element sits inside its parent's rectangle: anchors, pivot, offset and size, in the
// canvas's units (reference pixels on a screen-space canvas, panel pixels on a world-space one).
//
// The parent is the nearest object above with a UiRect or a Canvas; objects without either are passed
// through. The object's local scale scales the element about its pivot; the transform's position and
// rotation play no part, so moving an element on screen keeps its depth (the transform's z) as it was.
#pragma once

#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/ui/UiPlacement.hpp"

namespace engine {

class Canvas;

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};       // 0..1 of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};       // 0..1; apart from anchorMin the element stretches with the parent
    Vec2 pivot{0.5f, 0.5f};           // 0..1 of this rectangle: the point that is placed and scaled about
    Vec2 anchoredPosition;            // canvas units: the pivot's offset from the anchors
    Vec2 sizeDelta{100.0f, 100.0f};   // canvas units: the size beyond the anchors' span

    // The nearest Canvas at or above this object, or null.
    Canvas* canvas() const;
    // That canvas's horizontal scale (screen pixels per canvas unit on the screen); 1 without a canvas.
    float canvasScale() const;

    // This element's placement, or nothing when no Canvas is above it.
    std::optional<UiPlacement> placement() const;
    // Placement given the parent's; for walks that place a whole tree at once.
    UiPlacement placementIn(const UiPlacement& parent) const;
    // The placement of any UI object: its Canvas's if it has one, its UiRect's otherwise; nothing when
    // it has neither or no Canvas is above it.
    static std::optional<UiPlacement> placementOf(const SceneObject& object);

    // The element's rectangle in pixels (screen pixels on a screen-space canvas); empty at the origin,
    // with one warning, when it cannot be placed.
    Rect screenRect() const;
    // The pivot in pixels.
    Vec2 screenPosition() const;
    // Moves the element so that its pivot lands on the pixel (the joystick base goes where the finger
    // went down); changes anchoredPosition only.
    void setScreenPosition(Vec2 pixels);
    // The pivot relative to the parent's pivot, in the parent's units; (0, 0) puts a knob back on the
    // centre of its base when both pivots are centred.
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 position);

    static void describe(TypeBuilder<UiRect>& t);

private:
    // The parent's placement, or nothing (with one warning naming `action`) when there is none.
    std::optional<UiPlacement> parentPlacement(const char* action) const;
    Vec2 anchorReference(const UiPlacement& parent) const;

    mutable bool warned_ = false;
};

}  // namespace engine
