#pragma once

#include "scene/actions/CCActionInstant.h"

// A callback of a call-function action: a member function of the selector target.
typedef void (CCObject::*SEL_CallFunc)();
#define callfunc_selector(_SELECTOR) static_cast<SEL_CallFunc>(&_SELECTOR)

// Calls a member function of an object, which the action retains while it lives.
class CCCallFunc : public CCActionInstant
{
public:
    CCCallFunc() = default;
    ~CCCallFunc() override;

    static CCCallFunc* create(CCObject* selectorTarget, SEL_CallFunc selector);

    // Copies the tag, the selector target and the call function.
    CCObject* copyWithZone(CCZone* zone) override;
    void update(float t) override;

    // Retains the new selector target and releases the previous one.
    virtual bool initWithTarget(CCObject* selectorTarget);
    // Calls the function when both it and the selector target are set.
    virtual void execute();

protected:
    CCObject* m_pSelectorTarget = nullptr;
    // No script engine is ever installed, so this stays 0 and no script event is ever sent.
    int m_nScriptHandler = 0;
    SEL_CallFunc m_pCallFunc = nullptr;
};
