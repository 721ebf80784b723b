/*
 * Converts between surface pixels and design units, and turns platform finger events into touch
 * objects. setDesignResolutionSize derives the scales and the centred viewport rectangle from the
 * frame size, so the frame size must be set first; the viewport, scissor and touch conversions
 * then read those results. A finger holds a slot in the process-wide tables from its begin until
 * its end or cancel, and the events in between find its touch through that slot.
 */
#include "core/CCEGLViewProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/CCDirector.h"
#include "core/CCSet.h"
#include "core/CCTouch.h"
#include "core/EGLTouchDelegate.h"
#include "core/shaders/CCQuadQueue.h"
#include "platform/CCGL.h"

namespace {

// The touch slots are shared by every view of the process.
unsigned int s_indexBitsUsed = 0;
// An entry holds the reference that came from new, until freeSlot gives it up.
CCTouch* s_pTouches[CCEGLViewProtocol::kMaxTouches] = {};

// The platform's identifier of the finger in each busy slot; identifiers are 64-bit (SDL's
// finger ids use the high bits), so they are compared whole.
int64_t s_slotIdentifiers[CCEGLViewProtocol::kMaxTouches] = {};

// The lowest free slot, now taken; -1 when all are busy.
int takeUnusedIndex()
{
    // With slots 0 and 2 busy (binary 101), the scan returns 1 and leaves 111.
    for (int i = 0; i < CCEGLViewProtocol::kMaxTouches; ++i) {
        const unsigned int bit = 1u << i;
        if ((s_indexBitsUsed & bit) == 0) {
            s_indexBitsUsed |= bit;
            return i;
        }
    }
    return -1;
}

// The slot must be busy, since its touch is dereferenced. Only the table's reference goes: a set
// that holds the touch keeps it alive.
void freeSlot(int index)
{
    s_pTouches[index]->release();
    s_pTouches[index] = nullptr;
    s_indexBitsUsed &= ~(1u << index);
    s_slotIdentifiers[index] = 0;
}

// The slot of a finger that began, or -1.
int slotOf(int64_t id)
{
    // The busy bit has to be tested too: a free slot stores identifier 0, which would otherwise
    // match a finger whose id is 0.
    for (int i = 0; i < CCEGLViewProtocol::kMaxTouches; ++i) {
        if ((s_indexBitsUsed & (1u << i)) != 0 && s_slotIdentifiers[i] == id) return i;
    }
    return -1;
}

}  // namespace

CCEGLViewProtocol::CCEGLViewProtocol() = default;

CCEGLViewProtocol::~CCEGLViewProtocol() = default;

const CCSize& CCEGLViewProtocol::getFrameSize() const
{
    return m_obScreenSize;
}

// Leaves the scales, the viewport rectangle and the policy as they were; setDesignResolutionSize
// recomputes them.
void CCEGLViewProtocol::setFrameSize(float width, float height)
{
    m_obScreenSize = CCSize(width, height);
    m_obDesignResolutionSize = m_obScreenSize;
}

CCSize CCEGLViewProtocol::getVisibleSize() const
{
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        return CCSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    }
    return m_obDesignResolutionSize;
}

// The lower-left corner of the uncropped part. A 960x640 frame with a 480x360 design takes scale
// 2, so 480x320 is visible and the origin is (0, 20).
CCPoint CCEGLViewProtocol::getVisibleOrigin() const
{
    if (m_eResolutionPolicy == kResolutionNoBorder) {
        return CCPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return CCPoint(0, 0);
}

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width == 0.0f || height == 0.0f) return;

    m_obDesignResolutionSize = CCSize(width, height);
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;

    switch (policy) {
        case kResolutionNoBorder:
            m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
            break;
        case kResolutionShowAll:
            // A 1280x720 frame with a 480x320 design has ratios 2.67 and 2.25. The smaller one
            // gives a 1080x720 viewport at (100, 0), leaving a border of 100 pixels on each side.
            m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
            break;
        case kResolutionFixedHeight:
            m_fScaleX = m_fScaleY;
            // Rounded up so that the design area covers the whole frame: 1280 / 2.25 = 568.9
            // becomes 569, and the viewport is then a fraction of a pixel wider than the frame.
            m_obDesignResolutionSize.width = std::ceil(m_obScreenSize.width / m_fScaleX);
            break;
        case kResolutionFixedWidth:
            m_fScaleY = m_fScaleX;
            m_obDesignResolutionSize.height = std::ceil(m_obScreenSize.height / m_fScaleY);
            break;
        default:
            break;
    }

    // Centre the design area on the surface.
    const float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    const float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    // The origin turns negative when the scaled design is larger than the frame, as happens when
    // it is cropped.
    m_obViewPortRect = CCRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2,
                              viewPortW, viewPortH);

    m_eResolutionPolicy = policy;

    CCDirector* director = CCDirector::sharedDirector();
    // Written before the GL defaults are set again, so that call already finds the new size.
    // sharedDirector creates the director if there is none yet.
    director->m_obWinSizeInPoints = getDesignResolutionSize();
    director->setGLDefaultValues();
}

const CCSize& CCEGLViewProtocol::getDesignResolutionSize() const
{
    return m_obDesignResolutionSize;
}

void CCEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* delegate)
{
    m_pDelegate = delegate;
}

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h)
{
    // Flushed before the GL state changes, so that what is already queued is drawn with the old
    // viewport.
    CCQuadQueue::flush();
    glViewport(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
               static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y),
               static_cast<GLsizei>(w * m_fScaleX), static_cast<GLsizei>(h * m_fScaleY));
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h)
{
    CCQuadQueue::flush();
    glScissor(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
              static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y),
              static_cast<GLsizei>(w * m_fScaleX), static_cast<GLsizei>(h * m_fScaleY));
}

bool CCEGLViewProtocol::isScissorEnabled()
{
    return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
}

CCRect CCEGLViewProtocol::getScissorRect()
{
    GLfloat box[4] = {};
    glGetFloatv(GL_SCISSOR_BOX, box);
    // The inverse of setScissorInPoints: the viewport offset comes off the position before the
    // division, while the size has no offset. Truncation to whole pixels can make the result
    // differ slightly from what was set.
    return CCRect((box[0] - m_obViewPortRect.origin.x) / m_fScaleX,
                  (box[1] - m_obViewPortRect.origin.y) / m_fScaleY, box[2] / m_fScaleX, box[3] / m_fScaleY);
}

void CCEGLViewProtocol::setViewName(const char* name)
{
    if (name == nullptr || name[0] == '\0') return;
    std::strncpy(m_szViewName, name, kViewNameLength);
    // strncpy writes no terminator when the name fills all 50 characters, so the array's extra
    // last byte gets one here.
    m_szViewName[kViewNameLength] = '\0';
}

void CCEGLViewProtocol::handleTouchesBegin(int num, const int64_t* ids, const float* xs, const float* ys)
{
    CCSet set;
    for (int i = 0; i < num; ++i) {
        const int64_t id = ids[i];
        // A repeated begin for a finger that is already down is dropped, which keeps one slot per
        // identifier.
        if (slotOf(id) >= 0) continue;

        const int index = takeUnusedIndex();
        // A sixth finger gets no touch; its later events find no slot either.
        if (index < 0) continue;

        CCTouch* touch = s_pTouches[index] = new CCTouch();
        moveTouch(touch, index, xs[i], ys[i]);
        s_slotIdentifiers[index] = id;
        set.addObject(touch);
    }
    // Without a delegate the slots stay taken, so a delegate set later still gets the moves and
    // the end of these fingers.
    if (set.count() == 0 || m_pDelegate == nullptr) return;
    m_pDelegate->touchesBegan(&set, nullptr);
}

void CCEGLViewProtocol::handleTouchesMove(int num, const int64_t* ids, const float* xs, const float* ys)
{
    CCSet set;
    for (int i = 0; i < num; ++i) {
        const int index = slotOf(ids[i]);
        if (index < 0) continue;

        CCTouch* touch = s_pTouches[index];
        moveTouch(touch, index, xs[i], ys[i]);
        set.addObject(touch);
    }
    if (set.count() == 0 || m_pDelegate == nullptr) return;
    m_pDelegate->touchesMoved(&set, nullptr);
}

void CCEGLViewProtocol::moveTouch(CCTouch* touch, int index, float x, float y) const
{
    // With the viewport at (100, 0) and a scale of 2.25, pixel (325, 225) becomes (100, 100).
    touch->setTouchInfo(index, (x - m_obViewPortRect.origin.x) / m_fScaleX,
                        (y - m_obViewPortRect.origin.y) / m_fScaleY);
}

void CCEGLViewProtocol::collectEndedTouches(CCSet& set, int num, const int64_t* ids, const float* xs,
                                            const float* ys) const
{
    for (int i = 0; i < num; ++i) {
        const int index = slotOf(ids[i]);
        if (index < 0) continue;

        CCTouch* touch = s_pTouches[index];
        moveTouch(touch, index, xs[i], ys[i]);
        // The set must take the touch before the slot is freed; in the other order the release
        // could destroy it first.
        set.addObject(touch);
        freeSlot(index);
    }
}

void CCEGLViewProtocol::handleTouchesEnd(int num, const int64_t* ids, const float* xs, const float* ys)
{
    CCSet set;
    collectEndedTouches(set, num, ids, xs, ys);
    // Delivered even when empty.
    if (m_pDelegate != nullptr) m_pDelegate->touchesEnded(&set, nullptr);
}

void CCEGLViewProtocol::handleTouchesCancel(int num, const int64_t* ids, const float* xs, const float* ys)
{
    CCSet set;
    collectEndedTouches(set, num, ids, xs, ys);
    if (m_pDelegate != nullptr) m_pDelegate->touchesCancelled(&set, nullptr);
}
