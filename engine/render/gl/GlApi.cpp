/*
 * Prepares the GL entry points and collects GL errors. On the desktop GLEW loads them and a
 * context below 3.3 is refused; under emscripten they are linked in, so loading cannot fail.
 */
#include "engine/render/gl/GlApi.h"

namespace Engine::Gl {

bool LoadFunctions(std::string* error) {
#ifdef __EMSCRIPTEN__
    (void)error;
    return true;
#else
    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    // GLEW asks for the extension string, which a core context refuses with one error.
    glGetError();
    // GLEW reports a missing GLX display, as under Wayland, only after loading the core functions,
    // so that code still counts as success.
    if (status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) {
        if (error) {
            *error = "cannot load OpenGL: ";
            *error += reinterpret_cast<const char*>(glewGetErrorString(status));
        }
        return false;
    }
    if (!GLEW_VERSION_3_3) {
        if (error) {
            *error = "OpenGL 3.3 is not available";
        }
        return false;
    }
    return true;
#endif
}

GLenum TakeError() {
    GLenum first = glGetError();
    // GL can hold several error flags at once, and each query clears one.
    for (GLenum more = first; more != GL_NO_ERROR;) {
        more = glGetError();
    }
    return first;
}

GLenum SetupError() {
#ifdef __EMSCRIPTEN__
    return GL_NO_ERROR;
#else
    return TakeError();
#endif
}

}  // namespace Engine::Gl
