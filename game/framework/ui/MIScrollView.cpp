#include "framework/ui/MIScrollView.h"

#include <cstdlib>

#include "core/CCDirector.h"
#include "core/CCTouch.h"
#include "core/CCTouchDispatcher.h"
#include "framework/MIUtils.h"

MIScrollView* MIScrollView::create(const CCRect& relativeRect, int touchPriority, CCNode* parent,
                                   CCNode* container, int add)
{
    const CCRect rect = relativeRectFromRect(relativeRect, parent);
    auto* view = new MIScrollView();
    if (!view->initWithViewSize(rect.size, nullptr)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    view->setAnchorPoint(CCPoint(0.5f, 0.5f));
    view->setPosition(CCPoint(rect.origin.x - rect.size.width / 2, rect.origin.y - rect.size.height / 2));
    view->m_touchPriority = touchPriority;
    if (add == 1) parent->addChild(view);
    view->setContainer(container);
    return view;
}

void MIScrollView::setContainer(CCNode* container)
{
    CCScrollView::setContainer(container);
    // Only a view on stage is registered: one never shown would stay in the dispatcher after it
    // is gone. A view entering the stage registers at its current priority anyway.
    if (isRunning() && isTouchEnabled()) {
        CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
        dispatcher->removeDelegate(this);
        dispatcher->addTargetedDelegate(this, m_touchPriority, false);
    }
    updateInset();
}

void MIScrollView::registerWithTouchDispatcher()
{
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, false);
}

bool MIScrollView::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    // Distances are taken in the view's points: the trip through the projection to world
    // coordinates leaves a few thousandths that would turn a 10-point move into 9 whole points.
    m_touchStart = touch->getLocationInView();
    m_moved = false;
    return CCScrollView::ccTouchBegan(touch, event);
}

void MIScrollView::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    const CCPoint location = touch->getLocationInView();
    const int dx = static_cast<int>(location.x - m_touchStart.x);
    const int dy = static_cast<int>(location.y - m_touchStart.y);
    if (std::abs(dx) + std::abs(dy) > kDragDistance) m_moved = true;
    CCScrollView::ccTouchMoved(touch, event);
}

CCRect MIScrollView::getWorldBoundingBox()
{
    CCRect box = boundingBox();
    if (m_pParent != nullptr) box.origin = m_pParent->convertToWorldSpace(box.origin);
    return box;
}
