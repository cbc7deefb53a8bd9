/*
 * Asks SDL for a 3.3 core context through attributes that affect only contexts created afterwards,
 * then checks the version actually obtained.
 */
#include "app/desktop/Platform.hpp"

#include <SDL.h>

#include "app/desktop/gl/Gl.hpp"

namespace desktop::platform {

const char* const kGlName = "OpenGL 3.3 core";
const char* const kGlslPrologue = "#version 330 core\n";
const char* const kImGuiGlslVersion = "#version 330 core";

void requestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

std::string checkGlContext() {
    // epoxy gives major * 10 + minor, so 3.3 is 33 and passes, 3.2 is 32 and fails.
    if (epoxy_gl_version() >= 33) return {};
    return std::string("OpenGL 3.3 is needed, the driver offers ") + reinterpret_cast<const char*>(glGetString(GL_VERSION));
}

}  // namespace desktop::platform
