#pragma once

#include "core/CCObject.h"

class CCArray;
class CCKeypadDelegate;

// Keeps the receivers of the back and menu keys. No key source delivers either key on this
// platform, so there is no dispatch pass and every change takes effect at once.
class CCKeypadDispatcher : public CCObject
{
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    // Null is ignored. No duplicate check: a delegate added twice gets two handlers.
    void addDelegate(CCKeypadDelegate* delegate);
    // Null is ignored; removes the delegate's first handler.
    void removeDelegate(CCKeypadDelegate* delegate);

    void forceAddDelegate(CCKeypadDelegate* delegate);
    void forceRemoveDelegate(CCKeypadDelegate* delegate);

private:
    CCArray* m_pDelegates;
};
