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

// What a renderer's setup asks before it draws: TakeError natively; in the browser always
// GL_NO_ERROR, since WebGL checks each call's arguments on the page's side and an error query
// waits on the GPU process (a context lost at start-up shows as a black canvas, which asking
// would not cure).
GLenum SetupError();

}  // namespace Engine::Gl
