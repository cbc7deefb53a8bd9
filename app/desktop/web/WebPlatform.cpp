// The browser's side of app/desktop/Platform.hpp: OpenGL ES 3.0, which the page gets as WebGL 2.
#include "app/desktop/Platform.hpp"

#include <SDL.h>

#include "app/desktop/gl/Gl.hpp"

namespace desktop::platform {

const char* const kGlName = "WebGL 2";
// GLSL ES has no default float precision in fragment shaders; highp keeps world positions exact.
const char* const kGlslPrologue = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
const char* const kImGuiGlslVersion = "#version 300 es";

void requestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

std::string checkGlContext() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::string v = version ? version : "";
    // WebGL 2 reports "OpenGL ES 3.0 (WebGL 2.0 ...)".
    if (v.find("OpenGL ES 3") != std::string::npos) return {};
    return "this browser offers no WebGL 2 (" + (v.empty() ? std::string("no WebGL at all") : v) + ")";
}

}  // namespace desktop::platform
