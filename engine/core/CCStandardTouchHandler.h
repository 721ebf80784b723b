#pragma once

#include "core/CCTouchHandler.h"

// A registration that receives whole sets of touches.
class CCStandardTouchHandler : public CCTouchHandler
{
public:
    bool initWithDelegate(CCTouchDelegate* delegate, int priority) override;

    // Autoreleased; null for a null delegate.
    static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* delegate, int priority);
};
