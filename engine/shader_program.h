// Shader compilation and program linking. Failures return 0 and log one line
// with the driver's information log.
#pragma once

#include <GLES2/gl2.h>

namespace luwave {

GLuint loadShader(GLenum type, const char* source);

// On return the two references hold the shader names made so far (a failed
// vertex shader leaves vertexShader 0 and compiles no fragment shader).
GLuint createProgram(const char* vertexSource, const char* fragmentSource, GLuint& vertexShader,
                     GLuint& fragmentShader);

}  // namespace luwave
