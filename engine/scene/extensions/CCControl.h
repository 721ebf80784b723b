#pragma once

#include "scene/CCLayerRGBA.h"
#include "scene/extensions/CCInvocation.h"

class CCDictionary;

// Control states; each a single bit.
enum
{
    CCControlStateNormal = 1 << 0,
    CCControlStateHighlighted = 1 << 1,
    CCControlStateDisabled = 1 << 2,
    CCControlStateSelected = 1 << 3,
};
typedef unsigned int CCControlState;

// Control events, bits of a mask.
enum
{
    CCControlEventTouchDown = 1 << 0,
    CCControlEventTouchDragInside = 1 << 1,
    CCControlEventTouchDragOutside = 1 << 2,
    CCControlEventTouchDragEnter = 1 << 3,
    CCControlEventTouchDragExit = 1 << 4,
    CCControlEventTouchUpInside = 1 << 5,
    CCControlEventTouchUpOutside = 1 << 6,
    CCControlEventTouchCancel = 1 << 7,
    CCControlEventValueChanged = 1 << 8,
};
// How many event bits there are; higher bits of a mask mean nothing.
constexpr int kControlEventTotalNumber = 9;

// The smallest rectangle holding both.
CCRect CCRectUnion(const CCRect& a, const CCRect& b);

// Base of interactive widgets: a layer with a state, enabled / selected / highlighted flags, a
// swallowing touch registration, and for each control event an ordered list of target-action
// pairs that sendActionsForControlEvents calls.
class CCControl : public CCLayerRGBA
{
public:
    CCControl();
    ~CCControl() override;

    // Normal, enabled, touch priority 1.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // A targeted delegate that swallows the touches it claims.
    void registerWithTouchDispatcher() override;
    // Stored and handed to every child with colour.
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    virtual CCControlState getState();
    // Normal when enabled, disabled otherwise.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled();
    // Neither changes the state.
    virtual void setSelected(bool selected);
    virtual bool isSelected();
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted();
    // Subclasses rebuild their appearance here.
    virtual void needsLayout();
    // Every registered action of every event in the mask, lowest bit first, in the order they
    // were added. Actions may remove actions or the control itself while this runs.
    virtual void sendActionsForControlEvents(CCControlEvent controlEvents);
    // Once per event bit; the same pair twice is called twice.
    virtual void addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                     CCControlEvent controlEvents);
    // Null target and null action empty the lists; otherwise every pair that matches what is given.
    virtual void removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                        CCControlEvent controlEvents);
    // The touch in the control's node space.
    virtual CCPoint getTouchLocation(CCTouch* touch);
    // Within the bounding box, edges included.
    virtual bool isTouchInside(CCTouch* touch);

    void addTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                            CCControlEvent controlEvent);
    void removeTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                               CCControlEvent controlEvent);
    // The event's list, made empty on first request.
    CCArray* dispatchListforControlEvent(CCControlEvent controlEvent);
    // False once any ancestor is hidden.
    bool hasVisibleParents();

protected:
    bool m_bIsOpacityModifyRGB = false;
    CCControlState m_eState = CCControlStateNormal;
    bool m_bEnabled = false;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    // Event bit to a CCArray of CCInvocation.
    CCDictionary* m_pDispatchTable = nullptr;
};
