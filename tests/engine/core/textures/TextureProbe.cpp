/*
 * Renders a texture through a throwaway shader program and reads the framebuffer back, so tests
 * can check texels without relying on the engine's own drawing code. The quad and the parameter
 * query talk to GL directly and end by invalidating the engine's state cache, which would
 * otherwise describe bindings that no longer hold. The fixture prepares the GPU information before
 * a test and takes the shared engine state down after it.
 */
#include "engine/core/textures/TextureProbe.h"

#include "engine.h"

namespace {

GLuint compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

std::vector<GLPixel> drawTexture(GLTestContext& context, GLuint texture, int width, int height)
{
    const GLuint program = glCreateProgram();
    const GLuint vertex =
        compile(GL_VERTEX_SHADER,
                "attribute vec2 a_position; attribute vec2 a_texCoord; varying vec2 v_uv;"
                "void main() { gl_Position = vec4(a_position, 0.0, 1.0); v_uv = a_texCoord; }");
    const GLuint fragment = compile(GL_FRAGMENT_SHADER,
                                    "precision highp float; uniform sampler2D u_texture; varying vec2 v_uv;"
                                    "void main() { gl_FragColor = texture2D(u_texture, v_uv); }");
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect only at linking, so both are bound before glLinkProgram.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);

    // With no vertex array object and no array buffer bound, the attribute pointers below are read
    // as addresses in client memory.
    ccGLBindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Blending would mix translucent texels with the cleared background.
    glDisable(GL_BLEND);
    glViewport(0, 0, width, height);
    context.clear(0, 0, 0, 0);

    // At width 4 the first fragment centre gets u = 0.5 / 4 = 0.125, the centre of texel 0.
    const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GLfloat uvs[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(2);
    glDisableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, uvs);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(2);

    std::vector<GLPixel> pixels = context.readRegion(0, 0, width, height);
    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    ccGLInvalidateStateCache();
    return pixels;
}

GLint textureParameter(GLuint texture, GLenum name)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    ccGLInvalidateStateCache();
    return value;
}

GLuint boundTexture2D()
{
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<GLuint>(name);
}

void TextureTest::SetUp()
{
    GLTest::SetUp();
    // A fatal failure in the base returns only from the base, so it is checked here.
    if (HasFatalFailure()) return;
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
}

void TextureTest::TearDown()
{
    CCPoolManager::sharedPoolManager()->finalize();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCConfiguration::purgeConfiguration();
    CCFileUtils::purgeFileUtils();
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_Default);
    CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
    // The base goes last, because the purges above still need the GL context.
    GLTest::TearDown();
}

std::vector<GLPixel> TextureTest::drawTexture(CCTexture2D* texture)
{
    return ::drawTexture(gl(), texture->getName(), static_cast<int>(texture->getPixelsWide()),
                         static_cast<int>(texture->getPixelsHigh()));
}
