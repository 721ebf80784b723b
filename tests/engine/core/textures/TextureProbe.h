#pragma once

#include <vector>

#include "platform/CCGL.h"
#include "support/GLTestContext.h"

// Draws a whole texture, one fragment per texel, into the bottom-left corner of the test
// context's framebuffer and reads it back: texel (x, y) of the uploaded rows (row 0 first) is
// at [y * width + x]. Alpha, luminance and packed formats come back as GL samples them. The
// drawing goes past the GL state cache, which is invalidated afterwards.
std::vector<GLPixel> drawTexture(GLTestContext& context, GLuint texture, int width, int height);

// Texture filters and bindings as GL reports them.
GLint textureParameter(GLuint texture, GLenum name);
GLuint boundTexture2D();

class CCTexture2D;

// A GL context per test with the GPU information gathered, as the director does when it gets
// its view; the engine's singletons are taken down afterwards.
class TextureTest : public GLTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The texture's pixels over its whole size.
    std::vector<GLPixel> drawTexture(CCTexture2D* texture);
    std::vector<GLPixel> drawTexture(GLuint texture, int width, int height)
    {
        return ::drawTexture(gl(), texture, width, height);
    }
};
