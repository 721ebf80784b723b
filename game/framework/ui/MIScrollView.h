#pragma once

#include "core/math/CCGeometry.h"
#include "scene/extensions/CCScrollView.h"

// The engine's scroll view laid out by a rectangle in fractions of its parent. It takes touches
// at a chosen priority without swallowing them, so buttons inside or below it still see them,
// and remembers whether the current touch moved far enough to be a drag, so those buttons can
// ignore a press that became a scroll.
class MIScrollView : public CCScrollView
{
public:
    // A touch that moves more than this (|dx| + |dy| in whole points) is a drag.
    static constexpr int kDragDistance = 9;

    // The view covers the rectangle; added to the parent when add is 1. A null container keeps
    // the engine's empty one. Autoreleased.
    static MIScrollView* create(const CCRect& relativeRect, int touchPriority, CCNode* parent, CCNode* container,
                                int add);

    // True once the current touch moved more than the drag distance; stays so until the next
    // touch begins.
    virtual bool isTouchMoved() { return m_moved; }
    int getTouchPriority() override { return m_touchPriority; }
    // Stores only: the view registers at the new priority when its container is set again.
    void setTouchPriority(int priority) override { m_touchPriority = priority; }

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // Registers again at the view's priority, so a changed priority takes effect here.
    void setContainer(CCNode* container);

    // The view's box with its origin in world space.
    CCRect getWorldBoundingBox();

private:
    bool m_moved = false;
    // In the view's points (y down).
    CCPoint m_touchStart;
    int m_touchPriority = 0;
};
