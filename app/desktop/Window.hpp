// The game's window: an SDL2 window with an OpenGL 3.3 core context, portrait like a phone,
// resizable, with vsync and a fullscreen toggle.
#pragma once

#include <stdexcept>
#include <string>

struct SDL_Window;

namespace desktop {

// No display, no OpenGL 3.3, or the window could not be made; what() says which and names the
// headless runner as the way to play without one.
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    std::string title = "Precinct";
    int width = 540;   // a phone held upright
    int height = 960;
    bool hidden = false;  // benchmarks draw without showing anything
    bool vsync = true;
};

class Window {
public:
    // Initialises SDL's video and makes the context current; throws DisplayError.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }

    // Size in window units (mouse coordinates) and in pixels (what GL draws); they differ on HiDPI.
    int width() const;
    int height() const;
    int pixelWidth() const;
    int pixelHeight() const;

    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void swap();
    // Takes the window off the screen at once, before a shutdown that may take a moment.
    void hide();
    // True once the connection to the display is gone (the X server quit or was killed): the window
    // can show nothing more, and the game should end.
    bool displayLost() const { return displayLost_; }
    // The renderer string of the GL driver, for the frame overlay and messages.
    std::string glRenderer() const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool displayLost_ = false;
};

}  // namespace desktop
