#pragma once

#include "core/CCObject.h"
#include "core/CCRetainedDelegate.h"

class CCTouchDelegate;

// The touch dispatcher's record of one registration. Keeps the delegate alive while it exists.
class CCTouchHandler : public CCObject
{
public:
    CCTouchHandler() = default;

    // Stores and retains the delegate; false for a null delegate.
    virtual bool initWithDelegate(CCTouchDelegate* delegate, int priority);

    CCTouchDelegate* getDelegate() const { return m_pDelegate; }
    int getPriority() const { return m_nPriority; }

protected:
    CCTouchDelegate* m_pDelegate = nullptr;
    CCRetainedDelegate m_delegateReference;
    int m_nPriority = 0;
};
