#pragma once
// Where the renderer's OpenGL declarations come from: libepoxy on the desktop (a GL 3.3 core
// context), emscripten's OpenGL ES 3 headers in the browser (a WebGL 2 context). The renderer
// keeps to the calls both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
