// A layer of UI: either on the screen, laid out for a reference resolution and scaled to the current
// screen, or a panel in the world placed by its object's transform (a label over a prison cell).
// UI elements below it are placed with UiRect; a Canvas below another Canvas is a layer of its own.
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/ui/UiPlacement.hpp"

namespace engine {

class Canvas : public Component {
public:
    bool worldSpace = false;
    int sortOrder = 0;  // a higher order draws on top and catches touches first
    // Screen space.
    Vec2 referenceResolution{540.0f, 960.0f};  // pixels the layout was made for
    float matchWidthOrHeight = 0.0f;           // 0..1: 0 scales with the width, 1 with the height
    // World space.
    Vec2 worldSize{1.0f, 1.0f};   // world units
    float pixelsPerUnit = 100.0f;  // layout units (panel pixels) per world unit

    // Screen pixels per canvas unit for the current Screen; 1 on a world-space canvas, whose units are
    // its panel pixels.
    float scaleFactor() const;
    // The canvas's rectangle in its own units, and in pixels (screen or panel pixels).
    Vec2 size() const;
    Vec2 pixelSize() const;
    // How far one canvas unit reaches along x: screen pixels on the screen, world units in the world.
    // The joystick limits its knob to 90 of these units around the touch.
    float horizontalScale() const;
    // The placement children are laid out in: the whole canvas, its pivot at the centre.
    UiPlacement placement() const;
    // A point of a world-space panel (panel pixels from its lower-left corner) in the world: the panel is
    // centred on the object, x along its right axis, y along its up axis.
    Vec3 panelToWorld(Vec2 panelPixel) const;

    // Clamps out-of-range designer values, warning once naming the object.
    void awake() override;
    // Joins and leaves the UI system's list of canvases that are drawn and hit.
    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Canvas>& t);

private:
    mutable bool warnedScreen_ = false;
    bool warnedNoUi_ = false;
};

}  // namespace engine
