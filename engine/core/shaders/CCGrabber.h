#pragma once

#include "core/CCObject.h"
#include "platform/CCGL.h"

class CCTexture2D;

// Redirects drawing into a texture: between beforeRender and afterRender everything lands in the
// grabber's own framebuffer, whose colour buffer is the grabbed texture. The framebuffer binding
// and clear colour of the caller are put back afterwards.
class CCGrabber : public CCObject
{
public:
    CCGrabber();
    ~CCGrabber() override;

    // Makes the texture the framebuffer's colour buffer. False when GL cannot render into it.
    bool grab(CCTexture2D* texture);

    // Saves the bound framebuffer and the clear colour, binds the grabber's framebuffer and clears it
    // to transparent black. The texture is the grabbed one; it is not used here.
    void beforeRender(CCTexture2D* texture);
    // Rebinds the saved framebuffer and restores the saved clear colour.
    void afterRender(CCTexture2D* texture);

    GLuint getFBO() const { return m_fbo; }

protected:
    GLuint m_fbo = 0;
    GLint m_oldFBO = 0;
    GLfloat m_oldClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
