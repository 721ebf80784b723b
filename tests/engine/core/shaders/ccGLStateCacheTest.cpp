#include "core/shaders/ccGLStateCache.h"

#include <gtest/gtest.h>

#include "core/math/kmGLMatrix.h"
#include "platform/linux/CCGLExtensions.h"
#include "support/GLTestContext.h"

// The cache's worth is the GL calls it leaves out. Each test changes GL state behind the cache's
// back: a request the cache skips leaves that state visible, a request that reaches GL replaces it.
namespace {

GLint getInteger(GLenum name)
{
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

bool attribEnabled(GLuint index)
{
    GLint enabled = -1;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled == GL_TRUE;
}

// GL makes only linked programs current.
GLuint makeProgram()
{
    auto shader = [](GLenum type, const char* source) {
        const GLuint id = glCreateShader(type);
        glShaderSource(id, 1, &source, nullptr);
        glCompileShader(id);
        return id;
    };
    const GLuint vertex = shader(GL_VERTEX_SHADER, "void main() { gl_Position = vec4(0.0); }");
    const GLuint fragment = shader(GL_FRAGMENT_SHADER, "void main() { gl_FragColor = vec4(1.0); }");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    return program;
}

class GLStateCacheTest : public GLTest
{
};

TEST_F(GLStateCacheTest, UseProgramReachesGLOnlyOnChange)
{
    const GLuint first = makeProgram();
    const GLuint second = makeProgram();

    ccGLUseProgram(first);
    EXPECT_EQ(getInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(first));

    glUseProgram(0);
    ccGLUseProgram(first);
    EXPECT_EQ(getInteger(GL_CURRENT_PROGRAM), 0) << "a repeated program must not reach GL";

    ccGLUseProgram(second);
    EXPECT_EQ(getInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(second));

    // Deleting a program that is not current keeps the cached one.
    ccGLDeleteProgram(first);
    glUseProgram(0);
    ccGLUseProgram(second);
    EXPECT_EQ(getInteger(GL_CURRENT_PROGRAM), 0);
    glDeleteProgram(second);
}

TEST_F(GLStateCacheTest, DeletingTheCurrentProgramForgetsIt)
{
    const GLuint program = makeProgram();
    ccGLUseProgram(program);
    ccGLDeleteProgram(program);
    glUseProgram(0);  // lets GL destroy the program it kept alive while current
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // GL rejects the dead name, which shows that the request reached it instead of being
    // taken for the program the cache had in use.
    ccGLUseProgram(program);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
}

TEST_F(GLStateCacheTest, BlendFuncSwitchesBlendingAndSkipsRepeats)
{
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "(GL_ONE, GL_ZERO) is no blending at all";

    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInteger(GL_BLEND_SRC_RGB), GL_ONE);
    EXPECT_EQ(getInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);

    glBlendFunc(GL_ZERO, GL_ZERO);
    glDisable(GL_BLEND);
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "a repeated pair must not reach GL";
    EXPECT_EQ(getInteger(GL_BLEND_SRC_RGB), GL_ZERO);

    // A change of either factor alone is a change.
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE);
    EXPECT_EQ(getInteger(GL_BLEND_DST_RGB), GL_ONE);
}

TEST_F(GLStateCacheTest, BindTextureReachesGLOnlyOnChangeAndPerUnit)
{
    GLuint textures[2];
    glGenTextures(2, textures);

    ccGLBindTexture2D(textures[0]);
    EXPECT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[0]));

    glBindTexture(GL_TEXTURE_2D, 0);
    ccGLBindTexture2D(textures[0]);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), 0) << "a repeated texture must not reach GL";

    // Units are cached apart: the same name on unit 1 is a change there.
    ccGLBindTexture2DN(1, textures[0]);
    EXPECT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[0]));

    // Units past the table are refused, not written beyond it.
    ccGLBindTexture2DN(kCCMaxActiveTexture, textures[1]);
    ccGLBindTexture2DN(~0u, textures[1]);
    EXPECT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE1);

    ccGLBindTexture2D(textures[1]);
    EXPECT_EQ(getInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(textures[1]));
    glDeleteTextures(2, textures);
}

TEST_F(GLStateCacheTest, DeletingTheBoundTextureForgetsIt)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    ccGLBindTexture2D(texture);
    ccGLDeleteTexture(texture);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), 0);

    // The deleted name must be bound again rather than taken for the one already bound.
    ccGLBindTexture2D(texture);
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    ccGLDeleteTexture(texture);
}

TEST_F(GLStateCacheTest, EnableVertexAttribsChangesOnlyTheArraysThatDiffer)
{
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    EXPECT_TRUE(attribEnabled(0));
    EXPECT_TRUE(attribEnabled(1));
    EXPECT_TRUE(attribEnabled(2));

    // Array 0 is switched off behind the cache; flags 3 keep it as cached (enabled), so no call
    // for it may reach GL, while array 2 must be switched off.
    glDisableVertexAttribArray(0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    EXPECT_FALSE(attribEnabled(0));
    EXPECT_TRUE(attribEnabled(1));
    EXPECT_FALSE(attribEnabled(2));

    ccGLEnableVertexAttribs(kCCVertexAttribFlag_None);
    EXPECT_FALSE(attribEnabled(1));
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_TexCoords);
    EXPECT_FALSE(attribEnabled(0));
    EXPECT_FALSE(attribEnabled(1));
    EXPECT_TRUE(attribEnabled(2));
}

TEST_F(GLStateCacheTest, EnableVertexAttribsLeavesABoundVertexArrayObjectFirst)
{
    ASSERT_TRUE(CCGLExtensions::hasVertexArrayObject());
    GLuint vao = 0;
    glGenVertexArraysOES(1, &vao);

    ccGLBindVAO(vao);
    EXPECT_EQ(getInteger(GL_VERTEX_ARRAY_BINDING_OES), static_cast<GLint>(vao));
    glBindVertexArrayOES(0);
    ccGLBindVAO(vao);
    EXPECT_EQ(getInteger(GL_VERTEX_ARRAY_BINDING_OES), 0) << "a repeated VAO must not reach GL";
    glBindVertexArrayOES(vao);

    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    EXPECT_EQ(getInteger(GL_VERTEX_ARRAY_BINDING_OES), 0);
    EXPECT_TRUE(attribEnabled(0)) << "the default vertex array gets the switch";
    glBindVertexArrayOES(vao);
    EXPECT_FALSE(attribEnabled(0)) << "the object's own arrays stay untouched";

    glBindVertexArrayOES(0);
    glDeleteVertexArraysOES(1, &vao);
}

TEST_F(GLStateCacheTest, InvalidateForgetsEverythingButTheVertexArrayObject)
{
    ASSERT_TRUE(CCGLExtensions::hasVertexArrayObject());
    const GLuint program = makeProgram();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    GLuint vao = 0;
    glGenVertexArraysOES(1, &vao);

    ccGLUseProgram(program);
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE);
    ccGLBindTexture2D(texture);
    ccGLBindVAO(vao);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);  // also leaves the VAO
    ccGLBindVAO(vao);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLTranslatef(3, 4, 5);

    glUseProgram(0);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArrayOES(0);
    ccGLInvalidateStateCache();

    ccGLUseProgram(program);
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE);
    ccGLBindTexture2D(texture);
    ccGLBindVAO(vao);
    EXPECT_EQ(getInteger(GL_CURRENT_PROGRAM), static_cast<GLint>(program));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(getInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    EXPECT_EQ(getInteger(GL_VERTEX_ARRAY_BINDING_OES), 0) << "the VAO binding is still taken as known";

    // The array flags are back to "all off": enabling position again reaches GL.
    glBindVertexArrayOES(0);
    ccGLBindVAO(0);
    glDisableVertexAttribArray(0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    EXPECT_TRUE(attribEnabled(0));

    // The matrix stacks were freed and come back holding one identity each.
    kmMat4 projection;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmMat4 identity;
    kmMat4Identity(&identity);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(projection.mat[i], identity.mat[i]) << i;

    ccGLUseProgram(0);
    ccGLDeleteProgram(program);
    ccGLDeleteTexture(texture);
    glDeleteVertexArraysOES(1, &vao);
}

}  // namespace
