#pragma once

#include <string>

#include "platform/linux/CCESRenderer.h"

// The OpenGL ES 2.0 renderer behind the GL view. The window's default framebuffer (0) is the
// surface: its colour and depth buffers come with the window, so no renderbuffer is made, and a
// resize only reads the new drawable size back.
class CCES2Renderer : public CCESRenderer
{
public:
    CCES2Renderer() = default;
    ~CCES2Renderer() override;
    CCES2Renderer(const CCES2Renderer&) = delete;
    CCES2Renderer& operator=(const CCES2Renderer&) = delete;

    // The layer is the window whose context this renderer draws with (not owned). Multisampling
    // uses at most the samples the window's context has.
    bool initWithDepthFormat(GLuint depthFormat, GLuint pixelFormat, void* sharegroup, bool multiSampling,
                             unsigned int samples, CCGLWindow* layer) override;
    // Logs "engine: surface size: WxH".
    bool resizeFromLayer(CCGLWindow* layer) override;
    CCGLWindow* context() override { return context_; }
    CCSize backingSize() override;
    GLuint colorRenderBuffer() override { return colorRenderbuffer_; }
    GLuint defaultFrameBuffer() override { return defaultFramebuffer_; }
    GLuint msaaFrameBuffer() override { return msaaFramebuffer_; }
    GLuint msaaColorBuffer() override { return msaaColorbuffer_; }

    unsigned int samplesToUse() const { return samplesToUse_; }
    GLuint depthFormat() const { return depthFormat_; }
    GLuint pixelFormat() const { return pixelFormat_; }
    // "<CCES2Renderer = address | size = WxH>"
    std::string description() const;

private:
    GLint backingWidth_ = 0;
    GLint backingHeight_ = 0;
    unsigned int samplesToUse_ = 0;
    bool multiSampling_ = false;
    GLuint depthFormat_ = 0;
    GLuint pixelFormat_ = 0;
    GLuint defaultFramebuffer_ = 0;
    GLuint colorRenderbuffer_ = 0;
    GLuint msaaFramebuffer_ = 0;
    GLuint msaaColorbuffer_ = 0;
    CCGLWindow* context_ = nullptr;
};
