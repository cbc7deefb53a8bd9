#include "app/desktop/Window.hpp"

#include <SDL.h>

#include "app/desktop/Platform.hpp"
#include "app/desktop/gl/Gl.hpp"

#ifndef __EMSCRIPTEN__
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace desktop {

namespace {

constexpr const char* kHeadlessHint = "; to run the game without a display, use the headless runner precinct-sim";

// Xlib's own reaction to a lost display is to exit() on the spot, from inside whichever call noticed,
// skipping the game's shutdown. Instead the display is marked lost, Xlib turns further calls on it into
// no-ops, and the loop ends the game at its next frame. (A browser page has no display to lose.)
#ifndef __EMSCRIPTEN__
void markDisplayLost(Display*, void* lost) { *static_cast<bool*>(lost) = true; }
int noteIOError(Display*) { return 0; }
#endif

void watchDisplay([[maybe_unused]] SDL_Window* window, [[maybe_unused]] bool& lost) {
#ifndef __EMSCRIPTEN__
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(&noteIOError);
    XSetIOErrorExitHandler(info.info.x11.display, &markDisplayLost, &lost);
#endif
}

[[noreturn]] void fail(const std::string& what) {
    std::string message = what + kHeadlessHint;
    SDL_Quit();
    throw DisplayError(message);
}

}  // namespace

Window::Window(const WindowSettings& settings) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        fail(std::string("no display available (") + SDL_GetError() + ")");
    // Without a display SDL falls back to drivers that show nothing; a player would see no window, so
    // only take them when asked for by name (SDL_VIDEODRIVER=offscreen, for tools).
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        fail("no display available (neither DISPLAY nor WAYLAND_DISPLAY is set)");

    platform::requestGlContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Stencil keeps overlapping ground shadows from doubling up.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_) fail(std::string("cannot open a window (") + SDL_GetError() + ")");

    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(window_);
        fail(std::string(platform::kGlName) + " is not available (" + error + ")");
    }
    if (std::string problem = platform::checkGlContext(); !problem.empty()) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        fail(problem);
    }
    // Adaptive vsync first (no stutter when a frame is late), plain vsync otherwise.
    if (settings.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    SDL_SetWindowMinimumSize(window_, 240, 320);
    watchDisplay(window_, displayLost_);
}

void Window::hide() {
    if (window_ && !displayLost_) SDL_HideWindow(window_);
}

Window::~Window() {
    // Closing a dead connection makes Xlib exit() from inside; the process ends soon anyway.
    if (displayLost_) return;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

int Window::width() const {
    int w = 0;
    SDL_GetWindowSize(window_, &w, nullptr);
    return w;
}

int Window::height() const {
    int h = 0;
    SDL_GetWindowSize(window_, nullptr, &h);
    return h;
}

int Window::pixelWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(window_, &w, nullptr);
    return w;
}

int Window::pixelHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(window_, nullptr, &h);
    return h;
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

std::string Window::glRenderer() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer ? renderer : "unknown";
}

}  // namespace desktop
