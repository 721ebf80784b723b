#pragma once

#include "core/CCNotificationObserver.h"
#include "core/CCObject.h"

// An item that can report a long press to a target.
class MICanLongTouch
{
public:
    virtual ~MICanLongTouch() = default;
    virtual void setLongTouchHandler(CCObject* target, SEL_CallFuncO selector) = 0;
    virtual CCObject* getLongTouchTarget() = 0;
    virtual SEL_CallFuncO getLongTouchSelector() = 0;
};
