#pragma once

#include <cstdint>

#include "core/math/CCGeometry.h"

class CCSet;
class CCTouch;
class EGLTouchDelegate;

// How a design resolution is fitted onto the frame.
enum ResolutionPolicy
{
    // Each axis scaled on its own: fills the frame, possibly distorted.
    kResolutionExactFit = 0,
    // The larger ratio on both axes: covers the frame, cropped.
    kResolutionNoBorder = 1,
    // The smaller ratio on both axes: all of it visible, with borders.
    kResolutionShowAll = 2,
    // The height ratio on both axes; the design width follows the frame.
    kResolutionFixedHeight = 3,
    // The width ratio on both axes; the design height follows the frame.
    kResolutionFixedWidth = 4,
    kResolutionUnKnown = 5,
};

// The platform-independent half of the GL view: frame (surface pixels), design resolution, the
// scales and viewport between them, viewport and scissor calls in design units, and the entry of
// touches, which it maps onto at most five live CCTouch objects for its touch delegate.
class CCEGLViewProtocol
{
public:
    // Longest view name kept, in characters.
    static constexpr int kViewNameLength = 50;
    // Fingers that can be down at once; the slot index is the CCTouch id.
    static constexpr int kMaxTouches = 5;

    CCEGLViewProtocol();
    virtual ~CCEGLViewProtocol();
    CCEGLViewProtocol(const CCEGLViewProtocol&) = delete;
    CCEGLViewProtocol& operator=(const CCEGLViewProtocol&) = delete;

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;

    virtual const CCSize& getFrameSize() const;
    // Also makes the design resolution the same size.
    virtual void setFrameSize(float width, float height);
    virtual CCSize getVisibleSize() const;
    virtual CCPoint getVisibleOrigin() const;
    // A zero width or height changes nothing. Hands the new size to the director.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const CCSize& getDesignResolutionSize() const;
    // Not owned.
    virtual void setTouchDelegate(EGLTouchDelegate* delegate);
    // Rectangles in design units, turned into surface pixels (truncated) for GL.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    // The current GL scissor box in design units.
    virtual CCRect getScissorRect();
    // Null or empty names are ignored; longer names are cut to kViewNameLength characters.
    virtual void setViewName(const char* name);

    // Parallel arrays of num entries: the platform's id of each finger and its position on the
    // surface in pixels, origin top-left. Ids never seen in a began are ignored.
    virtual void handleTouchesBegin(int num, const int64_t* ids, const float* xs, const float* ys);
    virtual void handleTouchesMove(int num, const int64_t* ids, const float* xs, const float* ys);
    virtual void handleTouchesEnd(int num, const int64_t* ids, const float* xs, const float* ys);
    virtual void handleTouchesCancel(int num, const int64_t* ids, const float* xs, const float* ys);

    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }

protected:
    EGLTouchDelegate* m_pDelegate = nullptr;
    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    CCRect m_obViewPortRect;
    char m_szViewName[kViewNameLength + 1] = {};
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    ResolutionPolicy m_eResolutionPolicy = kResolutionUnKnown;

private:
    // Surface pixels to design units, as the touch's new position.
    void moveTouch(CCTouch* touch, int index, float x, float y) const;
    // Final positions of the mapped fingers go into set and their slots are freed; the set keeps
    // each touch alive until the delegate has seen it.
    void collectEndedTouches(CCSet& set, int num, const int64_t* ids, const float* xs, const float* ys) const;
};
