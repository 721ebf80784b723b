#pragma once

class CCSet;
class CCTouch;
// Never defined: the event argument of every touch callback is null.
class CCEvent;

// A receiver of touches. Every implementation is also a CCObject, through which the touch
// dispatcher retains it while it is registered.
class CCTouchDelegate
{
public:
    virtual ~CCTouchDelegate() = default;

    // One touch at a time (targeted registration); true claims the touch.
    virtual bool ccTouchBegan(CCTouch* touch, CCEvent* event) = 0;
    virtual void ccTouchMoved(CCTouch* touch, CCEvent* event) = 0;
    virtual void ccTouchEnded(CCTouch* touch, CCEvent* event) = 0;
    virtual void ccTouchCancelled(CCTouch* touch, CCEvent* event) = 0;

    // Whole sets of touches (standard registration).
    virtual void ccTouchesBegan(CCSet* touches, CCEvent* event) = 0;
    virtual void ccTouchesMoved(CCSet* touches, CCEvent* event) = 0;
    virtual void ccTouchesEnded(CCSet* touches, CCEvent* event) = 0;
    virtual void ccTouchesCancelled(CCSet* touches, CCEvent* event) = 0;
};
