// The OpenGL API the renderer draws with: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0
// (WebGL 2) in the browser build. The renderer uses only what both have; what differs otherwise (the
// context, the GLSL prologue) lives in app/desktop/Platform.hpp.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
