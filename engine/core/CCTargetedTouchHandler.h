#pragma once

#include "core/CCTouchHandler.h"

class CCSet;

// A registration that is asked about one touch at a time and receives only the touches it
// claimed in their began phase.
class CCTargetedTouchHandler : public CCTouchHandler
{
public:
    CCTargetedTouchHandler();
    ~CCTargetedTouchHandler() override;

    using CCTouchHandler::initWithDelegate;
    bool initWithDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);

    // Autoreleased; null for a null delegate.
    static CCTargetedTouchHandler* handlerWithDelegate(CCTouchDelegate* delegate, int priority,
                                                       bool swallowsTouches);

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    // The touches claimed and not yet ended or cancelled; each is retained by the set.
    CCSet* getClaimedTouches() const { return m_pClaimedTouches; }

private:
    bool m_bSwallowsTouches = false;
    CCSet* m_pClaimedTouches;
};
