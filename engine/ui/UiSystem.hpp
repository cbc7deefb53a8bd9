// The UI in the frame: knows the canvases that are shown, answers which element a screen point lands on
// (pointer-over-UI for the joystick, taps for the headless runner), and clicks buttons from this
// frame's touches.
//
// Hit order: screen-space canvases from the highest sort order down (equal orders: the later one in the
// hierarchy first, the persistent scene above the active one), and inside a canvas the element drawn
// last first (children after their parent, later siblings after earlier ones). World-space canvases are
// drawn over the world by the desktop and catch no touches.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/ui/UiPlacement.hpp"

namespace engine {

class Button;
class Canvas;
class Input;

class UiSystem : public EngineSystem {
public:
    FrameSlot slot() const override { return FrameSlot::Ui; }
    UiSystem(Engine& engine, Input& input);

    // True when that finger's touch this frame lies on an active, enabled raycast target (image, button,
    // slider, or text marked raycastTarget) of a screen-space canvas. False when the finger is not down.
    bool isPointerOverUi(int fingerId) const;
    // The same for the default pointer, finger 0 (the desktop's mouse).
    bool isPointerOverUi() const;
    // The object of the topmost raycast target at a screen pixel, or null.
    SceneObject* uiElementAt(Vec2 screenPos) const;
    // The centre in screen pixels of a UI object on a screen-space canvas, shown or not, so that a script
    // can tap it; nothing (with a warning naming the object) when it has no such place.
    std::optional<Vec2> screenCentreOf(const SceneObject& object) const;

    // Shown canvases in draw order, bottom first; world-space ones included for the desktop.
    std::vector<Canvas*> canvases() const;
    // Every active object of a canvas with a UiRect (and the canvas object itself) with its placement,
    // in draw order. Nested canvases are left out: they are canvases of their own.
    void forEachInDrawOrder(const Canvas& canvas,
                            const std::function<void(SceneObject&, const UiPlacement&)>& visit) const;

    // Called by Canvas when it is shown and hidden.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    // After Input: presses buttons on touches that begin, clicks them on touches that end on the same
    // button.
    void beginFrame(float dt) override;
    void sceneUnloading(Scene& scene) override;

private:
    Button* buttonAt(Vec2 screenPos) const;

    Engine& engine_;
    Input& input_;
    std::vector<Canvas*> canvases_;
    std::vector<std::pair<int, Ref<Button>>> pressed_;  // finger → button it went down on
    std::int64_t inputFramesSeen_ = 0;
    bool warnedOrder_ = false;
};

// Registers the UI component types (Canvas, UiRect, Text, Image, Slider, Button), installs Input first
// when it is missing (the UI reads this frame's touches, so it must run after it), and owns the
// UiSystem in the engine. Installing twice logs a warning and returns the system already there.
UiSystem& installUi(Engine& engine);

}  // namespace engine
