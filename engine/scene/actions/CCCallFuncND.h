#pragma once

#include "scene/actions/CCCallFuncN.h"

// A callback that takes the node running the action and a data pointer.
typedef void (CCObject::*SEL_CallFuncND)(CCNode*, void*);
#define callfuncND_selector(_SELECTOR) static_cast<SEL_CallFuncND>(&_SELECTOR)

// Calls a member function of an object with the node the action runs on and a data pointer, which
// the action does not own.
class CCCallFuncND : public CCCallFuncN
{
public:
    CCCallFuncND() = default;

    static CCCallFuncND* create(CCObject* selectorTarget, SEL_CallFuncND selector, void* data);

    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;

    using CCCallFuncN::initWithTarget;
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncND selector, void* data);

protected:
    SEL_CallFuncND m_pCallFuncND = nullptr;
    void* m_pData = nullptr;
};
