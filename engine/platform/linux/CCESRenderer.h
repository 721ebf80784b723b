#pragma once

#include "core/math/CCGeometry.h"
#include "platform/CCGL.h"

class CCGLWindow;

// What the GL view asks of the object behind its surface: the context, the size of the colour
// buffer after each resize, and the framebuffer objects.
class CCESRenderer
{
public:
    virtual ~CCESRenderer() = default;

    // False when no context can be had for the layer.
    virtual bool initWithDepthFormat(GLuint depthFormat, GLuint pixelFormat, void* sharegroup,
                                     bool multiSampling, unsigned int samples, CCGLWindow* layer) = 0;
    // Reads the surface size back after the layer changed; false when the framebuffer is
    // incomplete.
    virtual bool resizeFromLayer(CCGLWindow* layer) = 0;
    virtual CCGLWindow* context() = 0;
    virtual CCSize backingSize() = 0;
    virtual GLuint colorRenderBuffer() = 0;
    virtual GLuint defaultFrameBuffer() = 0;
    virtual GLuint msaaFrameBuffer() = 0;
    virtual GLuint msaaColorBuffer() = 0;
};
