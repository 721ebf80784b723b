/*
 * Calls back with the node the action is running on. Creation stores the receiver through the base
 * class and keeps the one-argument callback here; execute, in place of the base version, joins the
 * two with the running node.
 */
#include "scene/actions/CCCallFuncN.h"

#include <functional>

#include "scene/CCNode.h"
#include "scene/ccObjectHelpers.h"

CCCallFuncN* CCCallFuncN::create(CCObject* selectorTarget, SEL_CallFuncN selector)
{
    return ccCreateWith<CCCallFuncN>(
        [&](CCCallFuncN* c) { return c->initWithTarget(selectorTarget, selector); });
}

bool CCCallFuncN::initWithTarget(CCObject* selectorTarget, SEL_CallFuncN selector)
{
    CCCallFunc::initWithTarget(selectorTarget);
    m_pCallFuncN = selector;
    return true;
}

CCObject* CCCallFuncN::copyWithZone(CCZone* zone)
{
    CCCallFuncN* copy = ccCopyTarget<CCCallFuncN>(zone);
    // The zone carries the copy already allocated, so the base class fills that object in.
    CCZone base(copy);
    CCCallFunc::copyWithZone(&base);
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncN);
    return copy;
}

void CCCallFuncN::execute()
{
    if (m_pCallFuncN && m_pSelectorTarget) std::invoke(m_pCallFuncN, m_pSelectorTarget, m_pTarget);
}

uint32_t CCCallFuncN::getClassTypeInfo()
{
    static const uint32_t id = TypeInfo::hashOf<CCCallFunc>();
    return id;
}
