#include "support/GLTestContext.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/CCDirector.h"
#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCQuadQueue.h"
#include "core/shaders/CCShaderCache.h"
#include "core/shaders/ccGLStateCache.h"
#include "platform/linux/CCGLExtensions.h"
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

// A window kept open for the next context of its size.
struct GLTestContext::Kept
{
    CCGLWindow window;
    int width = 0;
    int height = 0;
    bool inUse = false;
    GLuint unseenFramebuffer = 0;
    GLuint unseenColour = 0;
};

namespace {

std::vector<std::unique_ptr<GLTestContext::Kept>>& keptWindows()
{
    static auto* const kept = new std::vector<std::unique_ptr<GLTestContext::Kept>>;
    return *kept;
}

// GL ES 2.0's initial state, as a new context has it, and the window cleared.
void resetToInitialState(int width, int height)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (CCGLExtensions::hasVertexArrayObject()) glBindVertexArrayOES(0);
    glUseProgram(0);
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    for (GLint unit = units - 1; unit >= 0; --unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint i = 0; i < attributes; ++i) {
        glDisableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttrib4f(static_cast<GLuint>(i), 0, 0, 0, 1);
    }
    for (GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_POLYGON_OFFSET_FILL,
                              GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_COVERAGE, GL_SCISSOR_TEST, GL_STENCIL_TEST}) {
        glDisable(capability);
    }
    glEnable(GL_DITHER);
    glBlendColor(0, 0, 0, 0);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ZERO);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    glDepthFunc(GL_LESS);
    glDepthRangef(0, 1);
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glLineWidth(1);
    glPolygonOffset(0, 0);
    glSampleCoverage(1, GL_FALSE);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glHint(GL_GENERATE_MIPMAP_HINT, GL_DONT_CARE);
    glViewport(0, 0, width, height);
    glScissor(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClearDepthf(1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    while (glGetError() != GL_NO_ERROR) {
    }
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
    for (const std::unique_ptr<Kept>& kept : keptWindows()) {
        if (kept->inUse || kept->width != width || kept->height != height) continue;
        if (!kept->window.makeCurrent()) continue;
        CCGLExtensions::load();
        kept_ = kept.get();
        kept_->window.getDrawableSize(&width_, &height_);
        resetToInitialState(width_, height_);
        kept_->inUse = true;
        return;
    }
    auto kept = std::make_unique<Kept>();
    kept->width = width;
    kept->height = height;
    if (!kept->window.create("test", width, height, false)) return;
    kept_ = kept.get();
    kept_->inUse = true;
    kept_->window.getDrawableSize(&width_, &height_);
    keptWindows().push_back(std::move(kept));
}

GLTestContext::~GLTestContext()
{
    s_unseen = false;
    if (kept_ == nullptr) return;
    if (s_unseenFramebuffer == kept_->unseenFramebuffer) s_unseenFramebuffer = 0;
    kept_->inUse = false;
    // As when the window closed: no context is current and its entry points are forgotten.
    CCGLExtensions::unload();
    CCGLWindow::releaseCurrent();
}

bool GLTestContext::isReady() const
{
    return kept_ != nullptr && kept_->window.isOpen();
}

CCGLWindow& GLTestContext::window()
{
    return kept_->window;
}

void GLTestContext::closeKeptWindows()
{
    std::vector<std::unique_ptr<Kept>>& kept = keptWindows();
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](const std::unique_ptr<Kept>& k) { return !k->inUse; }),
               kept.end());
}

void GLTestContext::beginUnseenFrame()
{
    if (kept_->unseenFramebuffer == 0) {
        glGenRenderbuffers(1, &kept_->unseenColour);
        glBindRenderbuffer(GL_RENDERBUFFER, kept_->unseenColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, 1, 1);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &kept_->unseenFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, kept_->unseenFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, kept_->unseenColour);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, kept_->unseenFramebuffer);
    s_unseenFramebuffer = kept_->unseenFramebuffer;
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
