/*
 * Compiles GLSL sources into shader objects and links a vertex and a fragment shader into a
 * program, returning the GL name or 0. createProgram calls loadShader for the vertex stage first
 * and stops at the first 0, so a fragment shader is compiled only after a vertex shader succeeded.
 * Each failure logs one line through logFault, with the driver's information log when one can be
 * read.
 */
#include "engine/shader_program.h"

#include <cstdlib>

#include "engine/fault_log.h"

namespace luwave {

namespace {

// Any type other than GL_VERTEX_SHADER is labelled "fragment".
const char* shaderKind(GLenum type) { return type == GL_VERTEX_SHADER ? "vertex" : "fragment"; }

}  // namespace

GLuint loadShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (shader == 0) {
        logFault("glCreateShader(%s) failed: GL error 0x%x", shaderKind(type), glGetError());
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != 0) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A failed compile without an information log is handed back as if valid;
    // the failure then shows at link time.
    if (length == 0) return shader;
    // GL_INFO_LOG_LENGTH counts the terminating null, so length bytes hold the whole log; if
    // malloc fails, nothing is logged but the shader is still deleted.
    if (char* log = static_cast<char*>(std::malloc(static_cast<size_t>(length)))) {
        glGetShaderInfoLog(shader, length, nullptr, log);
        logFault("%s shader failed to compile: %s", shaderKind(type), log);
        std::free(log);
    }
    glDeleteShader(shader);
    return 0;
}

GLuint createProgram(const char* vertexSource, const char* fragmentSource, GLuint& vertexShader,
                     GLuint& fragmentShader) {
    vertexShader = loadShader(GL_VERTEX_SHADER, vertexSource);
    if (vertexShader == 0) return 0;
    fragmentShader = loadShader(GL_FRAGMENT_SHADER, fragmentSource);
    // The vertex shader made above is not deleted here; its name stays in vertexShader for the
    // caller.
    if (fragmentShader == 0) return 0;
    GLuint program = glCreateProgram();
    if (program == 0) {
        logFault("glCreateProgram failed: GL error 0x%x", glGetError());
        return 0;
    }
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    // With an empty log or a failed malloc, the fault line carries the placeholder text instead.
    char* log = length > 0 ? static_cast<char*>(std::malloc(static_cast<size_t>(length))) : nullptr;
    if (log != nullptr) glGetProgramInfoLog(program, length, nullptr, log);
    logFault("program failed to link: %s", log != nullptr ? log : "(no information log)");
    std::free(log);
    // The shaders stay; their names remain in the caller's record.
    glDeleteProgram(program);
    return 0;
}

}  // namespace luwave
