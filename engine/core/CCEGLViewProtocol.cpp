#include "core/CCEGLViewProtocol.h"

#include "platform/CCGL.h"

const CCSize& CCEGLViewProtocol::getFrameSize() const { return m_obScreenSize; }

void CCEGLViewProtocol::setFrameSize(float width, float height)
{
    m_obScreenSize = CCSize(width, height);
    m_obDesignResolutionSize = m_obScreenSize;
}

const CCSize& CCEGLViewProtocol::getDesignResolutionSize() const { return m_obDesignResolutionSize; }

void CCEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* delegate) { m_pDelegate = delegate; }

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h)
{
    glViewport(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
               static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * m_fScaleX),
               static_cast<GLsizei>(h * m_fScaleY));
}
