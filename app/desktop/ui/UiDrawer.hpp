// Draws the scene's UI with ImGui's draw lists: every shown canvas in the UI system's order, and in
// each its images (plain, shaped, fill bars), sliders, texts and buttons where the engine placed them.
// World-space panels are projected over their objects. Clicks are not decided here: the engine's
// UiSystem does that from the touches the window feeds it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "app/desktop/draw/CameraView.hpp"
#include "app/desktop/ui/ScreenMap.hpp"
#include "engine/core/Vec2.hpp"
#include "engine/ui/UiPlacement.hpp"

namespace engine {
class Canvas;
class Engine;
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

namespace desktop {

class ImGuiLayer;

struct UiStats {
    int images = 0;
    int texts = 0;
    int sliders = 0;
    int buttons = 0;
    int worldPanels = 0;
    int total() const { return images + texts + sliders + buttons; }
};

class UiDrawer {
public:
    explicit UiDrawer(ImGuiLayer& imgui) : imgui_(imgui) {}

    // Notes every text's characters with the ImGui layer, so that the fonts have them before the frame.
    void noteTexts(engine::Engine& engine);
    // Every text on a shown canvas, in draw order: what a screenshot's sidecar lists.
    static std::vector<std::string> shownTexts(engine::Engine& engine);
    // `pointer` is where finger 0 is held, if it is, to show buttons pressed.
    UiStats draw(engine::Engine& engine, const CameraView& view, const ScreenMap& screen, ImDrawList& list,
                 const engine::Vec2* pointer);

private:
    // Maps a canvas's pixels to ImGui positions: straight for the screen, through the world for panels.
    struct Mapper;
    void drawElement(engine::SceneObject& object, const engine::UiPlacement& placement, const Mapper& map,
                     ImDrawList& list, UiStats& stats, const engine::Vec2* pointer);
    void drawImage(const engine::Image& image, const engine::Rect& rect, const Mapper& map, ImDrawList& list);
    void drawSlider(const engine::Slider& slider, const engine::Rect& rect, const Mapper& map, ImDrawList& list);
    void drawText(const engine::Text& text, const engine::UiPlacement& placement, const Mapper& map, ImDrawList& list);

    ImGuiLayer& imgui_;
};

}  // namespace desktop
