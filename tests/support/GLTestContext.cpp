#include "support/GLTestContext.h"

#include <cstdlib>
#include <memory>

#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"

bool GLPixel::near(const GLPixel& other, int tolerance) const
{
    return std::abs(r - other.r) <= tolerance && std::abs(g - other.g) <= tolerance &&
           std::abs(b - other.b) <= tolerance && std::abs(a - other.a) <= tolerance;
}

void PrintTo(const GLPixel& pixel, std::ostream* out)
{
    *out << "rgba(" << int(pixel.r) << ", " << int(pixel.g) << ", " << int(pixel.b) << ", " << int(pixel.a)
         << ")";
}

GLTestContext::GLTestContext(int width, int height)
{
    // Tests never need a screen; an explicit choice (xvfb-run with x11) still wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (window_.create("test", width, height, false)) window_.getDrawableSize(&width_, &height_);
}

GLTestContext::~GLTestContext() = default;

void GLTestContext::clear(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

GLPixel GLTestContext::readPixel(int x, int y) const
{
    GLPixel pixel;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

GLint boundFramebuffer()
{
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

GLPixel readFramebufferPixel(GLuint framebuffer, int x, int y)
{
    const GLint previous = boundFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLPixel pixel;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixel;
}

std::vector<GLPixel> GLTestContext::readRegion(int x, int y, int w, int h) const
{
    std::vector<GLPixel> pixels(static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0));
    if (pixels.empty()) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void GLTest::SetUp()
{
    context_ = std::make_unique<GLTestContext>();
    // Names cached about an earlier context mean nothing in this one.
    ccGLInvalidateStateCache();
    ASSERT_TRUE(context_->isReady()) << "no OpenGL ES context (is SDL_VIDEODRIVER=offscreen usable?)";
}

void GLTest::TearDown()
{
    // The cached programs (made by any texture) live in this test's context, which goes now.
    CCShaderCache::purgeSharedShaderCache();
    context_.reset();
    ccGLInvalidateStateCache();
}
