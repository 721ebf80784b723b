/*
 * Base for touch controls: it holds the enabled, selected and highlighted flags, tests touches
 * against its bounds, and calls registered actions for events. Events are bits in a mask. The
 * dispatch table maps each single bit to a list of invocations, which the plural add, remove and
 * send methods reach by walking the mask bit by bit. The table is created in init, so actions can
 * be registered only after that.
 */
#include "scene/extensions/CCControl.h"

#include <algorithm>

#include "core/CCArray.h"
#include "core/CCDictionary.h"
#include "core/CCDirector.h"
#include "core/CCTouch.h"
#include "core/CCTouchDispatcher.h"

// The smallest rectangle around both, including any gap between them: (0, 0) sized 2 by 2 and (5,
// 1) sized 1 by 4 give (0, 0) sized 6 by 5.
CCRect CCRectUnion(const CCRect& a, const CCRect& b)
{
    const float left = std::min(a.getMinX(), b.getMinX());
    const float bottom = std::min(a.getMinY(), b.getMinY());
    const float right = std::max(a.getMaxX(), b.getMaxX());
    const float top = std::max(a.getMaxY(), b.getMaxY());
    return CCRect(left, bottom, right - left, top - bottom);
}

CCControl::CCControl() = default;

CCControl::~CCControl()
{
    m_pDispatchTable->release();
}

bool CCControl::init()
{
    if (!CCLayerRGBA::init()) return false;
    m_eState = CCControlStateNormal;
    // The three flag setters call needsLayout before the dispatch table is created below, so
    // layout code must not rely on the table during init.
    setEnabled(true);
    setSelected(false);
    setHighlighted(false);
    setTouchPriority(1);
    m_pDispatchTable = new CCDictionary();
    return true;
}

void CCControl::onEnter()
{
    CCLayerRGBA::onEnter();
}

void CCControl::onExit()
{
    CCLayerRGBA::onExit();
}

void CCControl::registerWithTouchDispatcher()
{
    // The last argument makes the dispatcher swallow touches this control claims, so they do not
    // reach delegates after it.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void CCControl::setOpacityModifyRGB(bool value)
{
    m_bIsOpacityModifyRGB = value;
    CCArray* children = getChildren();
    if (!children) return;
    // Only the present children are told; one added later does not get the value from here.
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (auto* child = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) child->setOpacityModifyRGB(value);
    }
}

bool CCControl::isOpacityModifyRGB()
{
    return m_bIsOpacityModifyRGB;
}

CCControlState CCControl::getState()
{
    return m_eState;
}

void CCControl::setEnabled(bool enabled)
{
    m_bEnabled = enabled;
    // The state follows this flag alone: enabling resets it to normal even if the control is
    // selected or highlighted, and those two setters leave it as it is.
    m_eState = enabled ? CCControlStateNormal : CCControlStateDisabled;
    needsLayout();
}

bool CCControl::isEnabled()
{
    return m_bEnabled;
}

void CCControl::setSelected(bool selected)
{
    m_bSelected = selected;
    needsLayout();
}

bool CCControl::isSelected()
{
    return m_bSelected;
}

void CCControl::setHighlighted(bool highlighted)
{
    m_bHighlighted = highlighted;
    needsLayout();
}

bool CCControl::isHighlighted()
{
    return m_bHighlighted;
}

// Empty hook that the flag setters call after storing their new value.
void CCControl::needsLayout() {}

bool CCControl::hasVisibleParents()
{
    // Starts at the parent, so the control's own visibility is not considered; without a parent
    // the result is true.
    for (CCNode* parent = getParent(); parent != nullptr; parent = parent->getParent()) {
        if (!parent->isVisible()) return false;
    }
    return true;
}

CCPoint CCControl::getTouchLocation(CCTouch* touch)
{
    return convertToNodeSpace(touch->getLocation());
}

bool CCControl::isTouchInside(CCTouch* touch)
{
    // The bounding box is in the parent's coordinates, so the touch is converted to that space and
    // not to the control's own. The control must have a parent when this is called.
    return boundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()));
}

// Dispatch.

CCArray* CCControl::dispatchListforControlEvent(CCControlEvent controlEvent)
{
    auto* list = static_cast<CCArray*>(m_pDispatchTable->objectForKey(static_cast<int>(controlEvent)));
    // A list is made on first request, so callers need no null check, and even a removal or a send
    // can leave an empty list in the table.
    if (!list) {
        list = CCArray::createWithCapacity(1);
        m_pDispatchTable->setObject(list, static_cast<int>(controlEvent));
    }
    return list;
}

void CCControl::addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                    CCControlEvent controlEvents)
{
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        // A mask of 5 registers the action twice, under 1 and under 4.
        if (controlEvents & (1u << i)) addTargetWithActionForControlEvent(target, action, 1u << i);
    }
}

void CCControl::addTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                                   CCControlEvent controlEvent)
{
    // The value is used as the key unchanged, so it must be a single bit: an entry under 5 would
    // not be found when sending, which looks up 1 and 4. Adding the same pair twice makes it run
    // twice.
    dispatchListforControlEvent(controlEvent)->addObject(CCInvocation::create(target, action, controlEvent));
}

void CCControl::removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                       CCControlEvent controlEvents)
{
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        if (controlEvents & (1u << i)) removeTargetWithActionForControlEvent(target, action, 1u << i);
    }
}

void CCControl::removeTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                                      CCControlEvent controlEvent)
{
    CCArray* list = dispatchListforControlEvent(controlEvent);
    if (!target && !action) {
        list->removeAllObjects();
        return;
    }
    // Runs from the end so that a removal does not shift entries still to be checked.
    for (unsigned int i = list->count(); i-- > 0;) {
        auto* invocation = static_cast<CCInvocation*>(list->objectAtIndex(i));
        // Null acts as a wildcard: a null target with an action removes that action for all
        // targets.
        const bool targetMatches = !target || invocation->getTarget() == target;
        const bool actionMatches = !action || invocation->getAction() == action;
        if (targetMatches && actionMatches) list->removeObjectAtIndex(i);
    }
}

void CCControl::sendActionsForControlEvents(CCControlEvent controlEvents)
{
    // An action may remove actions, or take the control out of the scene and free it: the control
    // and a copy of each list stay alive until the sending is over, and an action removed by an
    // earlier one is not called.
    retain();
    // Lower bits are sent first, and within one event the actions run in list order.
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        if (!(controlEvents & (1u << i))) continue;
        CCArray* list = dispatchListforControlEvent(1u << i);
        auto* pending = new CCArray();
        // Since the loop runs over the copy, an action added to this list while it is being sent
        // waits for the next send.
        pending->addObjectsFromArray(list);
        list->retain();
        for (unsigned int k = 0; k < pending->count(); ++k) {
            auto* invocation = static_cast<CCInvocation*>(pending->objectAtIndex(k));
            if (list->containsObject(invocation)) invocation->invoke(this);
        }
        list->release();
        pending->release();
    }
    // This may free the control, so no member may be used after it.
    release();
}
