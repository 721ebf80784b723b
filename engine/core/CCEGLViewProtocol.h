#pragma once

#include "core/math/CCGeometry.h"

class EGLTouchDelegate;

// The platform-independent half of the GL view: the surface size in pixels, the design size the
// scene graph lays out in, the viewport, and the touch delegate.
class CCEGLViewProtocol
{
public:
    CCEGLViewProtocol() = default;
    virtual ~CCEGLViewProtocol() = default;
    CCEGLViewProtocol(const CCEGLViewProtocol&) = delete;
    CCEGLViewProtocol& operator=(const CCEGLViewProtocol&) = delete;

    // Implemented by the platform view.
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;

    virtual const CCSize& getFrameSize() const;
    // Also makes the design size the frame size.
    virtual void setFrameSize(float width, float height);
    virtual const CCSize& getDesignResolutionSize() const;
    // Not owned.
    virtual void setTouchDelegate(EGLTouchDelegate* delegate);
    // glViewport of a rectangle in design units.
    virtual void setViewPortInPoints(float x, float y, float w, float h);

protected:
    EGLTouchDelegate* m_pDelegate = nullptr;
    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    CCRect m_obViewPortRect;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
};
