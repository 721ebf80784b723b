#pragma once

#include "core/CCObject.h"

// Holds one reference to a registered delegate through its CCObject side (delegates are layers,
// menus and widgets). A delegate that is no CCObject is held without a reference.
class CCRetainedDelegate
{
public:
    CCRetainedDelegate() = default;
    ~CCRetainedDelegate();
    CCRetainedDelegate(const CCRetainedDelegate&) = delete;
    CCRetainedDelegate& operator=(const CCRetainedDelegate&) = delete;

    template <typename Delegate>
    void hold(Delegate* delegate)
    {
        holdObject(dynamic_cast<CCObject*>(delegate));
    }

private:
    // Retains the new object, then releases the old one.
    void holdObject(CCObject* object);

    CCObject* m_pObject = nullptr;
};
