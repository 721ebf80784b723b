#include "support/GLTestContext.h"

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

#include "core/CCDirector.h"
#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCQuadQueue.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "scene/CCScene.h"
#include "support/GLCallCounter.h"

namespace {

// Whether the window misses the last frame's picture (one context lives at a time).
bool s_unseen = false;
// The one-pixel framebuffer of the unseen frame being drawn, 0 between frames.
GLuint s_unseenFramebuffer = 0;

// Whether a draw would land in the unseen frame's framebuffer. A render texture drawn during the
// frame binds its own, whose pixels are read later: its draws go on.
bool drawsUnseen()
{
    if (s_unseenFramebuffer == 0) return false;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<GLuint>(bound) == s_unseenFramebuffer;
}

// The definition that the process would have used without this file.
template <typename Function>
Function driverFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// The test executable defines the draw calls, so the engine's calls reach these first. A draw into
// an unseen frame's framebuffer is left out: nothing reads that pixel, and the software renderer
// would still transform every vertex of the scene (a third of a screen suite's time).
extern "C" {

GL_APICALL void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    using Function = void (*)(GLenum, GLint, GLsizei);
    static const Function driver = driverFunction<Function>("glDrawArrays");
    if (driver && !drawsUnseen()) driver(mode, first, count);
}

GL_APICALL void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    using Function = void (*)(GLenum, GLsizei, GLenum, const void*);
    static const Function driver = driverFunction<Function>("glDrawElements");
    GLCallCounter::countDrawElements(count);
    if (driver && !drawsUnseen()) driver(mode, count, type, indices);
}

}  // extern "C"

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

GLTestContext::~GLTestContext()
{
    s_unseen = false;
    if (unseenFramebuffer_ != 0 && s_unseenFramebuffer == unseenFramebuffer_) s_unseenFramebuffer = 0;
}

void GLTestContext::beginUnseenFrame()
{
    if (unseenFramebuffer_ == 0) {
        glGenRenderbuffers(1, &unseenColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, unseenColour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, 1, 1);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &unseenFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, unseenFramebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, unseenColour_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, unseenFramebuffer_);
    s_unseenFramebuffer = unseenFramebuffer_;
}

void GLTestContext::endUnseenFrame()
{
    // The frame's last sprites wait in the queue for the next draw: they belong to this one.
    CCQuadQueue::flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s_unseenFramebuffer = 0;
    s_unseen = true;
}

void GLTestContext::redrawBeforeNextRead()
{
    s_unseen = true;
}

void GLTestContext::showLastFrame()
{
    if (!s_unseen) return;
    s_unseen = false;
    drawRunningScene();
}

void GLTestContext::drawRunningScene()
{
    CCQuadQueue::flush();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    kmGLPushMatrix();
    if (CCNode* scene = CCDirector::sharedDirector()->getRunningScene()) scene->visit();
    kmGLPopMatrix();
    CCQuadQueue::flush();
}

void GLTestContext::clear(float r, float g, float b, float a)
{
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

GLPixel GLTestContext::readPixel(int x, int y) const
{
    showLastFrame();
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
    if (framebuffer == 0) GLTestContext::showLastFrame();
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
    showLastFrame();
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
