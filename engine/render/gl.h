#pragma once
// The GL interface: OpenGL through its loader on the desktop; in the browser WebGL 2, whose calls
// the GLES 3 header declares (every call the renderer makes is in GLES 3.0).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
