#pragma once

// The one place that knows where the OpenGL entry points come from: GLEW on the desktop
// (a 3.3 core context), the browser's WebGL 2 through emscripten's OpenGL ES 3.0 headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif

#include <string>

namespace Engine::Gl {

// Loads the entry points for the context current on this thread. False, with the reason in
// `error`, when the context is missing or too old for the renderer.
bool LoadFunctions(std::string* error);

// The first GL error since the last call, or GL_NO_ERROR; clears every pending error.
GLenum TakeError();

}  // namespace Engine::Gl
