#pragma once

#include "core/CCObject.h"
#include "core/CCRetainedDelegate.h"

class CCKeypadDelegate;

// The keypad dispatcher's record of one registration. Keeps the delegate alive while it exists.
class CCKeypadHandler : public CCObject
{
public:
    CCKeypadHandler() = default;

    // Stores and retains the delegate; false for a null delegate.
    virtual bool initWithDelegate(CCKeypadDelegate* delegate);

    // Autoreleased; null when initialisation fails.
    static CCKeypadHandler* handlerWithDelegate(CCKeypadDelegate* delegate);

    CCKeypadDelegate* getDelegate() const { return m_pDelegate; }

private:
    CCKeypadDelegate* m_pDelegate = nullptr;
    CCRetainedDelegate m_delegateReference;
};
