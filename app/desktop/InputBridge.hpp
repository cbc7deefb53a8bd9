// Turns the window's mouse and touch events into the engine's pointer events: the mouse is a finger,
// touches are fingers, positions become screen pixels with the origin at the bottom-left.
#pragma once

#include "app/desktop/FingerMap.hpp"
#include "engine/core/Vec2.hpp"

union SDL_Event;

namespace engine {
class Input;
}

namespace desktop {

// The window in window units (mouse coordinates) and in pixels (the engine's screen).
struct WindowMetrics {
    int width = 540;
    int height = 960;
    int pixelWidth = 540;
    int pixelHeight = 960;
};

// Window point (origin top-left, window units) to engine screen pixels (origin bottom-left).
engine::Vec2 mouseToScreen(float x, float y, const WindowMetrics& window);
// SDL touch position (0..1 of the window, origin top-left) to engine screen pixels.
engine::Vec2 touchToScreen(float x, float y, const WindowMetrics& window);

class InputBridge {
public:
    explicit InputBridge(engine::Input& input) : input_(input) {}

    // Feeds one event. `blocked` is true while an overlay (pause, full-screen ad) or ImGui's own
    // widgets own the pointer: new presses are then kept from the game, but releases still go through
    // so no finger stays down. Returns true when the event went to the game.
    bool handle(const SDL_Event& event, const WindowMetrics& window, bool blocked);
    // Lifts every finger (the window lost focus, or the game paused) at its last position.
    void releaseAll();

private:
    void down(FingerMap::Source source, engine::Vec2 position);
    bool move(FingerMap::Source source, engine::Vec2 position);
    bool up(FingerMap::Source source, engine::Vec2 position);

    engine::Input& input_;
    FingerMap fingers_;
    std::vector<std::pair<int, engine::Vec2>> last_;  // last position per finger id
};

}  // namespace desktop
