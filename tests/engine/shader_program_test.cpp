// Program building against a real Mesa OpenGL ES 2.0 context.
#include <gtest/gtest.h>

#include "engine/shader_program.h"
#include "engine/shaders.h"
#include "host/support/gl_context.h"

namespace luwave {
namespace {

// The smallest pair that compiles and links, used where only the failing side is under test.
constexpr const char kGoodVertex[] =
    "attribute vec4 a_position;\n"
    "void main() { gl_Position = a_position; }\n";
constexpr const char kGoodFragment[] =
    "precision lowp float;\n"
    "void main() { gl_FragColor = vec4(1.0); }\n";
// Fails to compile for either stage, so the same text breaks the vertex or the fragment shader.
constexpr const char kBrokenSource[] = "void main() { this is not glsl }\n";
// Compiles, but reads a varying that the vertex shader never declares: the link fails.
constexpr const char kUnmatchedVaryingFragment[] =
    "precision lowp float;\n"
    "varying float v_missing;\n"
    "void main() { gl_FragColor = vec4(v_missing); }\n";

// Each test first builds its own context; SetUp fails the test if none could be made.
class ShaderProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.ok()) << "no EGL/GLES2 context (is an X display set?)"; }
    host::GlContext context{16, 16};
    GLuint vertexShader = 777;  // sentinels: show which fields createProgram wrote
    GLuint fragmentShader = 888;
};

TEST_F(ShaderProgramTest, BuildsAndLinksValidSources) {
    const GLuint program = createProgram(kGoodVertex, kGoodFragment, vertexShader, fragmentShader);
    EXPECT_NE(program, 0u);
    // The result is a real program object, and both fields hold live shaders.
    EXPECT_TRUE(glIsProgram(program));
    EXPECT_TRUE(glIsShader(vertexShader));
    EXPECT_TRUE(glIsShader(fragmentShader));
}

TEST_F(ShaderProgramTest, FailedVertexShaderStopsBeforeTheFragmentShader) {
    EXPECT_EQ(createProgram(kBrokenSource, kGoodFragment, vertexShader, fragmentShader), 0u);
    // A failed compile sets that stage's field to 0.
    EXPECT_EQ(vertexShader, 0u);
    EXPECT_EQ(fragmentShader, 888u);  // never compiled, field untouched
}

TEST_F(ShaderProgramTest, FailedFragmentShaderKeepsTheVertexShader) {
    EXPECT_EQ(createProgram(kGoodVertex, kBrokenSource, vertexShader, fragmentShader), 0u);
    // The vertex shader compiled before the fragment failure still exists afterwards.
    EXPECT_TRUE(glIsShader(vertexShader));
    EXPECT_EQ(fragmentShader, 0u);
}

TEST_F(ShaderProgramTest, LinkFailureDeletesTheProgramAndKeepsBothShaders) {
    // Made only to learn where names stand now; it is not in the scanned range, so it does not
    // trip the check.
    const GLuint before = glCreateProgram();  // programs and shaders share one name space
    EXPECT_EQ(createProgram(kGoodVertex, kUnmatchedVaryingFragment, vertexShader, fragmentShader), 0u);
    EXPECT_TRUE(glIsShader(vertexShader));
    EXPECT_TRUE(glIsShader(fragmentShader));
    // Whatever name the failed program had, no program object is left behind.
    for (GLuint name = before + 1; name <= before + 8; ++name) EXPECT_FALSE(glIsProgram(name)) << name;
}

TEST_F(ShaderProgramTest, LoadShaderReturnsZeroForABrokenSource) {
    // A broken source gives 0 rather than a shader name, and a good one gives a live shader.
    EXPECT_EQ(loadShader(GL_FRAGMENT_SHADER, kBrokenSource), 0u);
    const GLuint shader = loadShader(GL_VERTEX_SHADER, kGoodVertex);
    EXPECT_NE(shader, 0u);
    EXPECT_TRUE(glIsShader(shader));
}

TEST_F(ShaderProgramTest, SharedShaderTextsLink) {
    // The three shared shader pairs must each build a program in this context.
    const char* pairs[][2] = {{gBackgroundVShaderStr, gBackgroundFShaderStr},
                              {gOverlayVShaderStr, gOverlayFShaderStr},
                              {gTextureVShaderStr, gTextureFShaderStr}};
    for (const auto& pair : pairs) {
        // The fragment text goes into the failure message to show which pair failed.
        EXPECT_NE(createProgram(pair[0], pair[1], vertexShader, fragmentShader), 0u) << pair[1];
    }
}

}  // namespace
}  // namespace luwave
