#pragma once

#include <cstdint>

#include "core/TypeInfo.h"
#include "scene/actions/CCCallFunc.h"

class CCNode;

// A callback that takes the node running the action.
typedef void (CCObject::*SEL_CallFuncN)(CCNode*);
#define callfuncN_selector(_SELECTOR) static_cast<SEL_CallFuncN>(&_SELECTOR)

// Calls a member function of an object with the node the action runs on (not the selector target).
class CCCallFuncN : public CCCallFunc, public TypeInfo
{
public:
    CCCallFuncN() = default;

    static CCCallFuncN* create(CCObject* selectorTarget, SEL_CallFuncN selector);

    CCObject* copyWithZone(CCZone* zone) override;
    void execute() override;

    // The hash of the plain call-function class's type name, shared by every call-function class
    // that passes the node.
    uint32_t getClassTypeInfo() override;
    using CCCallFunc::initWithTarget;
    virtual bool initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector);

protected:
    SEL_CallFuncN m_pCallFuncN = nullptr;
};
