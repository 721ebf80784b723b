#pragma once

#include "scene/CCLayer.h"

class CCScrollViewDelegate;

enum CCScrollViewDirection
{
    kCCScrollViewDirectionNone = -1,
    kCCScrollViewDirectionHorizontal = 0,
    kCCScrollViewDirectionVertical = 1,
    kCCScrollViewDirectionBoth = 2,
};

// A window (the view) onto a larger node (the container). One finger drags the container along
// the direction; on release it slides on, slowing every frame, and springs back into range. Two
// fingers zoom about their midpoint. Drawing is clipped to the view with the scissor test.
class CCScrollView : public CCLayer
{
public:
    CCScrollView();
    ~CCScrollView() override;

    // Null when initialisation fails.
    static CCScrollView* create(CCSize size, CCNode* container = nullptr);
    static CCScrollView* create();

    // A 200 x 200 view with no container.
    bool init() override;
    // Sizes the container; nothing without one.
    void setContentSize(const CCSize& size) override;
    // The container's content size.
    const CCSize& getContentSize() override;
    // The container itself is a child of the view; every other child goes into the container.
    void addChild(CCNode* child) override;
    void addChild(CCNode* child, int zOrder) override;
    void addChild(CCNode* child, int zOrder, int tag) override;
    void visit() override;
    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    // A targeted delegate that does not swallow, so lower handlers still see the touches.
    void registerWithTouchDispatcher() override;
    // Disabling also lets go of every held touch.
    void setTouchEnabled(bool enabled) override;
    // Stores the direction; the insets are not recomputed.
    virtual void setDirection(CCScrollViewDirection direction);

    // Without a container one is made (a plain layer).
    bool initWithViewSize(CCSize size, CCNode* container = nullptr);

    void setViewSize(CCSize size);
    CCSize getViewSize() const { return m_tViewSize; }
    // Ignores null; otherwise replaces every child by the node.
    void setContainer(CCNode* container);
    CCNode* getContainer() { return m_pContainer; }

    // Animated: a 0.15 s move with no clamping. Otherwise clamped unless bounceable.
    void setContentOffset(CCPoint offset, bool animated = false);
    void setContentOffsetInDuration(CCPoint offset, float duration);
    CCPoint getContentOffset();
    // The container positions that show no empty space; -1..1 on an axis that does not scroll.
    CCPoint minContainerOffset();
    CCPoint maxContainerOffset();
    // The bouncing limits: the offsets widened by a fifth of the view.
    void updateInset();
    // Springs the container back into range.
    void relocateContainer(bool animated);

    void setZoomScale(float scale);
    float getZoomScale();
    void setMinScale(float scale) { m_fMinScale = scale; }
    void setMaxScale(float scale) { m_fMaxScale = scale; }

    CCScrollViewDirection getDirection() const { return m_eDirection; }
    // The view in world coordinates, scaled by every ancestor.
    CCRect getViewRect();

    void setDelegate(CCScrollViewDelegate* delegate) { m_pDelegate = delegate; }
    CCScrollViewDelegate* getDelegate() { return m_pDelegate; }
    void setBounceable(bool bounceable) { m_bBounceable = bounceable; }
    bool isBounceable() const { return m_bBounceable; }
    void setClippingToBounds(bool clipping) { m_bClippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }
    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    // Touches currently held.
    unsigned int heldTouches() const;

protected:
    // Per-frame callbacks.
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(CCNode* node);

    void beforeDraw();
    void afterDraw();

    CCScrollViewDelegate* m_pDelegate = nullptr;
    CCScrollViewDirection m_eDirection = kCCScrollViewDirectionBoth;
    bool m_bDragging = false;
    // Kept alive only as a child.
    CCNode* m_pContainer = nullptr;
    bool m_bTouchMoved = false;
    CCPoint m_fMaxInset;
    CCPoint m_fMinInset;
    bool m_bBounceable = false;
    bool m_bClippingToBounds = false;
    CCPoint m_tScrollDistance;
    CCPoint m_tTouchPoint;
    float m_fTouchLength = 0.0f;
    CCArray* m_pTouches = nullptr;
    CCSize m_tViewSize;
    float m_fMinScale = 0.0f;
    float m_fMaxScale = 0.0f;
    CCRect m_tParentScissorRect;
    bool m_bScissorRestored = false;

private:
    // Lets go of the touch; dragging ends with the last one.
    void releaseTouch(CCTouch* touch);
};
