/*
 * Owns a framebuffer and switches drawing into it and back. grab attaches the target texture, then
 * beforeRender and afterRender bracket the drawing. The saved state has room for one caller, so
 * these two must be paired and not nested on one grabber.
 */
#include "core/shaders/CCGrabber.h"

#include "core/shaders/CCQuadQueue.h"
#include "core/textures/CCTexture2D.h"

CCGrabber::CCGrabber()
{
    glGenFramebuffers(1, &m_fbo);
}

CCGrabber::~CCGrabber()
{
    if (m_fbo != 0) glDeleteFramebuffers(1, &m_fbo);
}

bool CCGrabber::grab(CCTexture2D* texture)
{
    if (texture == nullptr || m_fbo == 0) return false;
    GLint old = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
    // Quads already queued belong to the framebuffer bound now, so they are drawn before the
    // switch.
    CCQuadQueue::flush();
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old));
    return complete;
}

void CCGrabber::beforeRender(CCTexture2D*)
{
    CCQuadQueue::flush();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_oldClearColor);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCGrabber::afterRender(CCTexture2D*)
{
    // Draws the last grabbed quads while the grabber's framebuffer is still bound.
    CCQuadQueue::flush();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    glClearColor(m_oldClearColor[0], m_oldClearColor[1], m_oldClearColor[2], m_oldClearColor[3]);
}
