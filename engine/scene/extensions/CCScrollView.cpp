/*
 * Scrolls, zooms and clips a container node inside a fixed view by changing the container's
 * position and scale. Held touches collect in m_pTouches; their count and m_bDragging decide
 * whether a move drags or pinches, and the result goes through setContentOffset(), which notifies
 * the delegate. After a drag a per-frame callback repeats the last step at shrinking size, then
 * relocateContainer() starts an animated move if the container is out of range. The limits follow
 * from the view size, direction, content size and scale; updateInset() caches the widened ones and
 * has to run again when these change.
 */
#include "scene/extensions/CCScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/CCArray.h"
#include "core/CCDirector.h"
#include "core/CCEGLViewProtocol.h"
#include "core/CCScissorClip.h"
#include "core/CCTouch.h"
#include "core/CCTouchDispatcher.h"
#include "core/math/kmGLMatrix.h"
#include "core/shaders/CCQuadQueue.h"
#include "platform/CCGL.h"
#include "platform/linux/CCDevice.h"
#include "scene/actions/CCCallFuncN.h"
#include "scene/actions/CCMoveTo.h"
#include "scene/actions/CCSequence.h"
#include "scene/extensions/CCScrollViewDelegate.h"

namespace {

// A drag starts once the finger has moved this far, in inches (7/160).
constexpr float kMoveInch = 7.0f / 160.0f;
// Each decelerating frame keeps this much of the previous step.
constexpr float kDecelerationRate = 0.95f;
// The bouncing range reaches this far beyond the content, as a fraction of the view.
constexpr float kInsetRatio = 0.2f;
// Springing back into range takes this long, in seconds.
constexpr float kBounceDuration = 0.15f;

CCTouch* touchAt(CCArray* touches, unsigned int index)
{
    return static_cast<CCTouch*>(touches->objectAtIndex(index));
}

float distanceBetween(const CCPoint& a, const CCPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

CCScrollView::CCScrollView() = default;

CCScrollView::~CCScrollView()
{
    if (m_pTouches) m_pTouches->release();
}

// autorelease() gives up the creator's reference, so a caller that keeps the view must retain it
// or add it to a parent.
CCScrollView* CCScrollView::create(CCSize size, CCNode* container)
{
    auto* view = new CCScrollView();
    if (!view->initWithViewSize(size, container)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

CCScrollView* CCScrollView::create()
{
    auto* view = new CCScrollView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool CCScrollView::init()
{
    return initWithViewSize(CCSize(200, 200), nullptr);
}

// m_pContainer is set before addChild() so that the container attaches to the view itself. Both
// scale limits start at 1, which pins the zoom until setMinScale() or setMaxScale() widens the
// range.
bool CCScrollView::initWithViewSize(CCSize size, CCNode* container)
{
    if (!CCLayer::init()) return false;

    m_pContainer = container;
    if (!m_pContainer) {
        m_pContainer = CCLayer::create();
        m_pContainer->ignoreAnchorPointForPosition(false);
        m_pContainer->setAnchorPoint(CCPoint(0, 0));
    }

    setViewSize(size);
    setTouchEnabled(true);
    if (m_pTouches) m_pTouches->release();
    m_pTouches = new CCArray();
    m_pDelegate = nullptr;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = kCCScrollViewDirectionBoth;
    m_pContainer->setPosition(CCPoint(0, 0));
    m_fTouchLength = 0.0f;

    addChild(m_pContainer);
    m_fMinScale = m_fMaxScale = 1.0f;
    return true;
}

void CCScrollView::setViewSize(CCSize size)
{
    m_tViewSize = size;
    // Called on CCNode by name, because this class's override would resize the container instead
    // of the view.
    CCNode::setContentSize(size);
}

void CCScrollView::setContainer(CCNode* container)
{
    if (!container) return;
    removeAllChildrenWithCleanup(true);
    // The new pointer must be in place before addChild(), which would otherwise take the node for
    // ordinary content and put it inside the old container.
    m_pContainer = container;
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(CCPoint(0, 0));
    addChild(m_pContainer);
    setViewSize(m_tViewSize);
}

void CCScrollView::setContentSize(const CCSize& size)
{
    if (!m_pContainer) return;
    m_pContainer->setContentSize(size);
    updateInset();
}

const CCSize& CCScrollView::getContentSize()
{
    return m_pContainer ? m_pContainer->getContentSize() : CCNode::getContentSize();
}

void CCScrollView::addChild(CCNode* child)
{
    if (!child) return;
    addChild(child, child->getZOrder(), child->getTag());
}

void CCScrollView::addChild(CCNode* child, int zOrder)
{
    if (!child) return;
    addChild(child, zOrder, child->getTag());
}

void CCScrollView::addChild(CCNode* child, int zOrder, int tag)
{
    if (!child) return;
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(CCPoint(0, 0));
    if (m_pContainer && child != m_pContainer) {
        m_pContainer->addChild(child, zOrder, tag);
    } else {
        CCLayer::addChild(child, zOrder, tag);
    }
}

void CCScrollView::setDirection(CCScrollViewDirection direction)
{
    m_eDirection = direction;
}

unsigned int CCScrollView::heldTouches() const
{
    return m_pTouches ? m_pTouches->count() : 0;
}

// Offsets.

CCPoint CCScrollView::maxContainerOffset()
{
    // At 0 the content begins exactly at the view's left and lower edges; further right or up
    // would open a gap. An axis that does not scroll gets 1, so that a container resting at 0 lies
    // strictly between -1 and 1 and does not meet the equality test that ends a slide in
    // deaccelerateScrolling().
    switch (m_eDirection) {
        case kCCScrollViewDirectionHorizontal:
            return CCPoint(0.0f, 1.0f);
        case kCCScrollViewDirectionVertical:
            return CCPoint(1.0f, 0.0f);
        default:
            return CCPoint(0.0f, 0.0f);
    }
}

CCPoint CCScrollView::minContainerOffset()
{
    if (!m_pContainer) return CCPoint(0, 0);
    const CCSize& content = m_pContainer->getContentSize();
    // The scaled content size counts: 500 wide in a 200 wide view gives 200 - 500 = -300 at scale
    // 1 and 200 - 1000 = -800 at scale 2. Content smaller than the view gives a positive minimum,
    // above the maximum of 0, so each clamp must choose which limit wins.
    const float x = m_tViewSize.width - content.width * m_pContainer->getScaleX();
    const float y = m_tViewSize.height - content.height * m_pContainer->getScaleY();
    switch (m_eDirection) {
        case kCCScrollViewDirectionHorizontal:
            return CCPoint(x, -1.0f);
        case kCCScrollViewDirectionVertical:
            return CCPoint(-1.0f, y);
        default:
            return CCPoint(x, y);
    }
}

// With a view 200 wide and content 500 wide, scrolling both ways at scale 1, the margin is 40 and
// x may run from -340 to 40 while bouncing.
void CCScrollView::updateInset()
{
    if (!m_pContainer) return;
    const CCPoint margin(m_tViewSize.width * kInsetRatio, m_tViewSize.height * kInsetRatio);
    m_fMaxInset = maxContainerOffset() + margin;
    m_fMinInset = minContainerOffset() - margin;
}

void CCScrollView::setContentOffset(CCPoint offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    if (!m_pContainer) return;
    // A bounceable view skips the clamp, so a drag can pull the container past its limits; the end
    // of the slide brings it back through relocateContainer().
    if (!m_bBounceable) {
        const CCPoint minOffset = minContainerOffset();
        const CCPoint maxOffset = maxContainerOffset();
        // When the minimum exceeds the maximum the minimum wins.
        offset.x = std::max(std::min(offset.x, maxOffset.x), minOffset.x);
        offset.y = std::max(std::min(offset.y, maxOffset.y), minOffset.y);
    }
    m_pContainer->setPosition(offset);
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

// The move action changes the position without passing through setContentOffset(), so
// performedAnimatedScroll() is scheduled beside it to notify the delegate each frame. The sequence
// ends with stoppedAnimatedScroll(), which unschedules it and reports the final position.
void CCScrollView::setContentOffsetInDuration(CCPoint offset, float duration)
{
    if (!m_pContainer) return;
    CCFiniteTimeAction* scroll = CCMoveTo::create(duration, offset);
    CCFiniteTimeAction* expire =
        CCCallFuncN::create(this, callfuncN_selector(CCScrollView::stoppedAnimatedScroll));
    m_pContainer->runAction(CCSequence::create(scroll, expire, nullptr));
    schedule(schedule_selector(CCScrollView::performedAnimatedScroll));
}

CCPoint CCScrollView::getContentOffset()
{
    return m_pContainer ? m_pContainer->getPosition() : CCPoint(0, 0);
}

void CCScrollView::performedAnimatedScroll(float /*dt*/)
{
    // During a drag setContentOffset() notifies the delegate itself, so these reports stop.
    if (m_bDragging) {
        unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
        return;
    }
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

void CCScrollView::stoppedAnimatedScroll(CCNode* /*node*/)
{
    unschedule(schedule_selector(CCScrollView::performedAnimatedScroll));
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

void CCScrollView::relocateContainer(bool animated)
{
    if (!m_pContainer) return;
    const CCPoint minOffset = minContainerOffset();
    const CCPoint maxOffset = maxContainerOffset();
    const CCPoint old = m_pContainer->getPosition();
    float newX = old.x;
    float newY = old.y;
    // The axes clamp in opposite orders: x lets the maximum win, y the minimum, so short
    // content rests against the top of a vertical view.
    if (m_eDirection == kCCScrollViewDirectionBoth || m_eDirection == kCCScrollViewDirectionHorizontal) {
        // Content 150 wide in a 200 wide view has limits 50 and 0, and x ends at 0, against the
        // left edge. With the same heights y ends at 50, which puts the content's top at 50 + 150
        // = 200, the top of the view.
        newX = std::min(std::max(newX, minOffset.x), maxOffset.x);
    }
    if (m_eDirection == kCCScrollViewDirectionBoth || m_eDirection == kCCScrollViewDirectionVertical) {
        newY = std::max(std::min(newY, maxOffset.y), minOffset.y);
    }
    if (newX != old.x || newY != old.y) setContentOffset(CCPoint(newX, newY), animated);
}

void CCScrollView::deaccelerateScrolling(float /*dt*/)
{
    if (m_bDragging) {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        return;
    }

    // The first step repeats the last drag move and each later one is 0.95 of the one before: 10
    // is followed by 9.5 and 9.025, and falls below 1 after about 45 frames.
    m_pContainer->setPosition(m_pContainer->getPosition() + m_tScrollDistance);
    const CCPoint maxInset = m_bBounceable ? m_fMaxInset : maxContainerOffset();
    const CCPoint minInset = m_bBounceable ? m_fMinInset : minContainerOffset();

    // Read before setContentOffset() may clamp the position, so the tests below see where the step
    // really led, even in a view that does not bounce.
    const float newX = m_pContainer->getPositionX();
    const float newY = m_pContainer->getPositionY();
    m_tScrollDistance = m_tScrollDistance * kDecelerationRate;
    setContentOffset(CCPoint(newX, newY));

    // The slide ends when the steps on both axes are at most 1, or when either axis reaches or
    // passes a limit. A container still in range then stays where it is.
    if ((std::fabs(m_tScrollDistance.x) <= 1.0f && std::fabs(m_tScrollDistance.y) <= 1.0f) ||
        newY > maxInset.y || newY < minInset.y || newX > maxInset.x || newX < minInset.x ||
        newX == maxInset.x || newX == minInset.x || newY == maxInset.y || newY == minInset.y) {
        unschedule(schedule_selector(CCScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
}

// Zoom.

void CCScrollView::setZoomScale(float scale)
{
    if (!m_pContainer || m_pContainer->getScale() == scale) return;

    const CCPoint center = m_fTouchLength == 0.0f
                               ? convertToWorldSpace(CCPoint(m_tViewSize.width / 2, m_tViewSize.height / 2))
                               : m_tTouchPoint;
    // The content point under the pivot is noted before scaling and mapped back after it, and the
    // difference moves the container. With view and container at the world origin and the pivot at
    // 100, going from scale 1 to 2 sends content point 100 to 200; the offset is -100, and 100 * 2
    // - 100 is 100 again.
    const CCPoint oldCenter = m_pContainer->convertToNodeSpace(center);
    m_pContainer->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, scale)));
    const CCPoint newCenter = m_pContainer->convertToWorldSpace(oldCenter);
    const CCPoint offset = center - newCenter;
    if (m_pDelegate) m_pDelegate->scrollViewDidZoom(this);
    setContentOffset(m_pContainer->getPosition() + offset);
}

float CCScrollView::getZoomScale()
{
    return m_pContainer ? m_pContainer->getScale() : 1.0f;
}

// Touches.

void CCScrollView::setTouchEnabled(bool enabled)
{
    CCLayer::setTouchEnabled(enabled);
    if (!enabled) {
        // Left set, m_bTouchMoved would make ccTouchBegan() refuse new touches, and with the array
        // emptied no end of a touch would clear it.
        m_bDragging = false;
        m_bTouchMoved = false;
        if (m_pTouches) m_pTouches->removeAllObjects();
    }
}

void CCScrollView::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

// The scale is the product along the parent chain. A 200 wide view with its origin at world x 300
// and a total scale of -1 covers 100 to 300, so x becomes 300 - 200 = 100 and the width is made
// positive.
CCRect CCScrollView::getViewRect()
{
    CCPoint screenPos = convertToWorldSpace(CCPoint(0, 0));
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (CCNode* p = m_pParent; p != nullptr; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    // A mirrored ancestor puts the origin on the other side.
    if (scaleX < 0.0f) {
        screenPos.x += m_tViewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        screenPos.y += m_tViewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return CCRect(screenPos.x, screenPos.y, m_tViewSize.width * scaleX, m_tViewSize.height * scaleY);
}

bool CCScrollView::ccTouchBegan(CCTouch* touch, CCEvent* /*event*/)
{
    if (!isVisible() || !m_pContainer || !m_pTouches) return false;

    const CCRect frame = getViewRect();
    if (m_pTouches->count() > 2 || m_bTouchMoved) return false;
    const CCPoint world = m_pContainer->convertToWorldSpace(m_pContainer->convertTouchToNodeSpace(touch));
    if (!frame.containsPoint(world)) return false;

    if (!m_pTouches->containsObject(touch)) m_pTouches->addObject(touch);

    if (m_pTouches->count() == 1) {
        m_tTouchPoint = convertTouchToNodeSpace(touch);
        m_bTouchMoved = false;
        m_bDragging = true;
        m_tScrollDistance = CCPoint(0, 0);
        m_fTouchLength = 0.0f;
    } else if (m_pTouches->count() == 2) {
        CCTouch* first = touchAt(m_pTouches, 0);
        CCTouch* second = touchAt(m_pTouches, 1);
        m_tTouchPoint = (convertTouchToNodeSpace(first) + convertTouchToNodeSpace(second)) * 0.5f;
        m_fTouchLength = distanceBetween(m_pContainer->convertTouchToNodeSpace(first),
                                         m_pContainer->convertTouchToNodeSpace(second));
        // Clearing m_bDragging sends later moves to the pinch branch. Only a new first touch sets
        // it again, so the finger left after a pinch does not go on dragging.
        m_bDragging = false;
    }
    return true;
}

void CCScrollView::ccTouchMoved(CCTouch* touch, CCEvent* /*event*/)
{
    if (!isVisible() || !m_pTouches || !m_pTouches->containsObject(touch)) return;

    if (m_pTouches->count() == 1 && m_bDragging) {
        const CCRect frame = getViewRect();
        const CCPoint newPoint = convertTouchToNodeSpace(touchAt(m_pTouches, 0));
        CCPoint moveDistance = newPoint - m_tTouchPoint;

        float dis = 0.0f;
        if (m_eDirection == kCCScrollViewDirectionVertical) {
            dis = moveDistance.y;
        } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
            dis = moveDistance.x;
        } else {
            dis = std::hypot(moveDistance.x, moveDistance.y);
        }

        if (!m_bTouchMoved) {
            CCEGLViewProtocol* glView = CCDirector::sharedDirector()->getOpenGLView();
            const float scale = glView ? (glView->getScaleX() + glView->getScaleY()) / 2 : 1.0f;
            // The distance is turned into inches before it is compared: at scale 1 the threshold
            // is 7 units on a 160 dpi screen and 14 at 320 dpi. Returning without updating
            // m_tTouchPoint lets a slow stroke add up until it passes.
            if (std::fabs(dis * scale / static_cast<float>(CCDevice::getDPI())) < kMoveInch) return;
            // The move that starts the drag moves nothing.
            moveDistance = CCPoint(0, 0);
        }

        // Updated even while the finger is outside the view, so that on its return the container
        // moves by the latest step alone and does not jump.
        m_tTouchPoint = newPoint;
        m_bTouchMoved = true;

        if (frame.containsPoint(convertToWorldSpace(newPoint))) {
            if (m_eDirection == kCCScrollViewDirectionVertical) {
                moveDistance.x = 0;
            } else if (m_eDirection == kCCScrollViewDirectionHorizontal) {
                moveDistance.y = 0;
            }
            m_tScrollDistance = moveDistance;
            setContentOffset(m_pContainer->getPosition() + moveDistance);
        }
    } else if (m_pTouches->count() == 2 && !m_bDragging) {
        const float length = distanceBetween(m_pContainer->convertTouchToNodeSpace(touchAt(m_pTouches, 0)),
                                             m_pContainer->convertTouchToNodeSpace(touchAt(m_pTouches, 1)));
        // m_fTouchLength stays the starting length, because distances are measured inside the
        // container and its current scale cancels out. Fingers 100 apart at scale 1 that spread to
        // 150 give 1 * 150 / 100 = 1.5; at 200 apart they measure 200 / 1.5 = 133.3, and 1.5 *
        // 133.3 / 100 is 2.
        setZoomScale(getZoomScale() * length / m_fTouchLength);
    }
}

// Ends and cancels are taken even while the view is hidden: a view hidden during a drag must
// still let go of the touch, or it would refuse every touch once shown again.
void CCScrollView::ccTouchEnded(CCTouch* touch, CCEvent* /*event*/)
{
    if (!m_pTouches || !m_pTouches->containsObject(touch)) return;
    // Tested before releaseTouch(), which clears m_bTouchMoved. The slide's first frame comes
    // later, when m_bDragging is already false and no longer stops it.
    if (isVisible() && m_pTouches->count() == 1 && m_bTouchMoved) {
        schedule(schedule_selector(CCScrollView::deaccelerateScrolling));
    }
    releaseTouch(touch);
}

void CCScrollView::ccTouchCancelled(CCTouch* touch, CCEvent* /*event*/)
{
    if (!m_pTouches || !m_pTouches->containsObject(touch)) return;
    releaseTouch(touch);
}

void CCScrollView::releaseTouch(CCTouch* touch)
{
    m_pTouches->removeObject(touch);
    if (m_pTouches->count() == 0) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

// Drawing.

void CCScrollView::beforeDraw()
{
    // Quads queued so far go out before the scissor changes, or they would be drawn under this
    // view's clip; afterDraw() flushes for the same reason before the outer clip returns.
    CCQuadQueue::flush();
    if (!m_bClippingToBounds) return;
    CCEGLViewProtocol* glView = CCDirector::sharedDirector()->getOpenGLView();
    if (!glView) return;

    // The outer clip is kept in members until afterDraw(), so a scroll view nested in another can
    // give its parent's clip back.
    const CCScissorClip::Saved saved = CCScissorClip::narrow(glView, getViewRect());
    m_bScissorRestored = saved.enabled;
    m_tParentScissorRect = saved.outer;
}

void CCScrollView::afterDraw()
{
    CCQuadQueue::flush();
    if (!m_bClippingToBounds) return;
    CCEGLViewProtocol* glView = CCDirector::sharedDirector()->getOpenGLView();
    if (!glView) return;

    CCScissorClip::restore(glView, CCScissorClip::Saved{m_bScissorRestored, m_tParentScissorRect});
}

// Children with a negative z order come before the view's own draw() and the rest after it, the
// index carrying over from the first loop to the second. They all run between beforeDraw() and
// afterDraw(), so they are clipped too.
void CCScrollView::visit()
{
    if (!isVisible()) return;

    kmGLPushMatrix();
    transform();
    beforeDraw();

    if (m_pChildren && m_pChildren->count() > 0) {
        unsigned int i = 0;
        // The children's own order, unsorted: the container is usually the only child.
        for (; i < m_pChildren->count(); ++i) {
            auto* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(i));
            if (child->getZOrder() >= 0) break;
            child->visit();
        }
        draw();
        for (; i < m_pChildren->count(); ++i) {
            static_cast<CCNode*>(m_pChildren->objectAtIndex(i))->visit();
        }
    } else {
        draw();
    }

    afterDraw();
    kmGLPopMatrix();
}
