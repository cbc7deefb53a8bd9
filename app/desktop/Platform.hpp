// What the desktop and the browser builds of the game do differently, in one place: the OpenGL
// context asked of SDL, the GLSL prologue of every program, and ImGui's GL version string. The desktop
// implements it in Platform.cpp (OpenGL 3.3 core), the browser in web/WebPlatform.cpp (OpenGL ES 3.0,
// which is WebGL 2).
#pragma once

#include <string>

namespace desktop::platform {

// The name of the API, for messages ("OpenGL 3.3", "WebGL 2").
extern const char* const kGlName;
// The first lines of every shader: the GLSL version, and default precisions where GLSL ES needs them.
extern const char* const kGlslPrologue;
// The version line ImGui's OpenGL backend compiles its shaders with.
extern const char* const kImGuiGlslVersion;

// Sets SDL's context attributes (version, profile) before the window is made.
void requestGlContext();
// After the context is current: empty when it is what the renderer needs, else what is wrong.
std::string checkGlContext();

}  // namespace desktop::platform
