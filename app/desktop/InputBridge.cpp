/*
 * Translates SDL mouse, touch and focus events into the engine's pointer calls, in pixels counted
 * from the bottom left. A press gets its finger id from fingers_, and last_ keeps the latest
 * position for that id, so releaseAll() can lift the finger where it was. Moves and releases of a
 * source that is not down are ignored and return false. Blocking stops only new presses: a finger
 * already down can still move and lift.
 */
#include "app/desktop/InputBridge.hpp"

#include <algorithm>

#include <SDL.h>

#include "engine/input/Input.hpp"

namespace desktop {

namespace {

FingerMap::Source touchSource(const SDL_TouchFingerEvent& e) {
    // Device and finger together: two touch screens may both number their fingers from 0.
    return (static_cast<FingerMap::Source>(e.touchId & 0xFFFF) << 32) | (static_cast<FingerMap::Source>(e.fingerId) & 0xFFFFFFFF);
}

}  // namespace

// Scales window units to pixels and flips y: in an 800x600 window with 1600x1200 pixels, (100, 50)
// becomes (200, 1100). A zero size scales by 1.
engine::Vec2 mouseToScreen(float x, float y, const WindowMetrics& w) {
    float sx = w.width > 0 ? static_cast<float>(w.pixelWidth) / static_cast<float>(w.width) : 1.0f;
    float sy = w.height > 0 ? static_cast<float>(w.pixelHeight) / static_cast<float>(w.height) : 1.0f;
    return {x * sx, static_cast<float>(w.pixelHeight) - y * sy};
}

// SDL gives touches as fractions of the window: (0.25, 0.25) at 1600x1200 pixels becomes (400,
// 900).
engine::Vec2 touchToScreen(float x, float y, const WindowMetrics& w) {
    return {x * static_cast<float>(w.pixelWidth), (1.0f - y) * static_cast<float>(w.pixelHeight)};
}

bool InputBridge::handle(const SDL_Event& event, const WindowMetrics& window, bool blocked) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as a mouse; those arrive below as fingers already.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || blocked) return false;
            down(FingerMap::kMouse, mouseToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), window));
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            // Without a held button the mouse has no finger id, so plain hovering never reaches
            // the engine.
            return move(FingerMap::kMouse, mouseToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), window));
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            return up(FingerMap::kMouse, mouseToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), window));
        case SDL_FINGERDOWN:
            if (blocked) return false;
            down(touchSource(event.tfinger), touchToScreen(event.tfinger.x, event.tfinger.y, window));
            return true;
        case SDL_FINGERMOTION:
            return move(touchSource(event.tfinger), touchToScreen(event.tfinger.x, event.tfinger.y, window));
        case SDL_FINGERUP:
            return up(touchSource(event.tfinger), touchToScreen(event.tfinger.x, event.tfinger.y, window));
        case SDL_WINDOWEVENT:
            // The release may go to another window once focus is lost, which would leave the
            // finger down.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            return false;
        default:
            return false;
    }
}

void InputBridge::down(FingerMap::Source source, engine::Vec2 position) {
    int id = fingers_.press(source);
    // A source that is already down keeps its id, so the old entry goes first and last_ holds one
    // position per id.
    last_.erase(std::remove_if(last_.begin(), last_.end(), [id](const auto& e) { return e.first == id; }), last_.end());
    last_.emplace_back(id, position);
    input_.pointerDown(id, position);
}

bool InputBridge::move(FingerMap::Source source, engine::Vec2 position) {
    auto id = fingers_.find(source);
    if (!id) return false;
    for (auto& [finger, at] : last_)
        if (finger == *id) at = position;
    input_.pointerMove(*id, position);
    return true;
}

bool InputBridge::up(FingerMap::Source source, engine::Vec2 position) {
    auto id = fingers_.release(source);
    if (!id) return false;
    last_.erase(std::remove_if(last_.begin(), last_.end(), [&](const auto& e) { return e.first == *id; }), last_.end());
    input_.pointerUp(*id, position);
    return true;
}

void InputBridge::releaseAll() {
    // A copy, because up() erases from the very list that down() refers to.
    auto down = fingers_.down();
    for (const auto& [source, id] : down) {
        engine::Vec2 at;
        for (const auto& [finger, position] : last_)
            if (finger == id) at = position;
        up(source, at);
    }
}

}  // namespace desktop
