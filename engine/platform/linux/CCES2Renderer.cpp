/*
 * Draws into the window's own framebuffer 0, through a context borrowed from a CCGLWindow.
 * initWithDepthFormat has to succeed first: it makes the context current and stores the window.
 * resizeFromLayer then reads the drawable size, which backingSize and description report from
 * there on.
 */
#include "platform/linux/CCES2Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/linux/CCGLWindow.h"
#include "platform/linux/CCPlatformLog.h"

CCES2Renderer::~CCES2Renderer()
{
    // Logged before context_ is cleared. The context is unbound only if this window is the current
    // one, so another window's context stays bound.
    CCPlatformLog("engine: deallocing %s", description().c_str());
    // The surface is framebuffer 0; only objects made here would be deleted, and none are.
    if (context_ != nullptr && context_->isOpen()) {
        SDL_Window* window = SDL_GetWindowFromID(context_->getWindowId());
        if (SDL_GL_GetCurrentWindow() == window) SDL_GL_MakeCurrent(window, nullptr);
    }
    context_ = nullptr;
}

bool CCES2Renderer::initWithDepthFormat(GLuint depthFormat, GLuint pixelFormat, void* /*sharegroup*/,
                                        bool multiSampling, unsigned int samples, CCGLWindow* layer)
{
    // The context must be current before the GL calls below, since GL acts on whichever context is
    // current.
    if (layer == nullptr || !layer->isOpen() || !layer->makeCurrent()) return false;
    context_ = layer;

    depthFormat_ = depthFormat;
    pixelFormat_ = pixelFormat;
    multiSampling_ = multiSampling;

    defaultFramebuffer_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);

    if (multiSampling_) {
        int maxSamples = 0;
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &maxSamples);
        // The request is capped at what the context reports: 8 asked with 4 available gives 4. A
        // negative report becomes 0 first, because cast to unsigned it would be a huge limit.
        samplesToUse_ = std::min(samples, static_cast<unsigned int>(std::max(maxSamples, 0)));
    }

    CCCheckGLError(
        "-[CCES2Renderer "
        "initWithDepthFormat:withPixelFormat:withSharegroup:withMultiSampling:withNumberOfSamples:]",
        __LINE__);
    return true;
}

bool CCES2Renderer::resizeFromLayer(CCGLWindow* layer)
{
    if (layer == nullptr || !layer->isOpen()) CCPlatformLog("failed to call context");

    int width = 0;
    int height = 0;
    // Without a layer the size becomes 0x0; the result depends on the framebuffer status alone.
    if (layer != nullptr) layer->getDrawableSize(&width, &height);
    backingWidth_ = width;
    backingHeight_ = height;
    CCPlatformLog("engine: surface size: %dx%d", backingWidth_, backingHeight_);

    CCCheckGLError("-[CCES2Renderer resizeFromLayer:]", __LINE__);
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
    CCCheckGLError("-[CCES2Renderer resizeFromLayer:]", __LINE__);

    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCPlatformLog("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    return true;
}

CCSize CCES2Renderer::backingSize()
{
    return CCSize(static_cast<float>(backingWidth_), static_cast<float>(backingHeight_));
}

std::string CCES2Renderer::description() const
{
    char text[96];
    std::snprintf(text, sizeof text, "<CCES2Renderer = %08" PRIXPTR " | size = %ix%i>",
                  reinterpret_cast<uintptr_t>(this), backingWidth_, backingHeight_);
    return text;
}
