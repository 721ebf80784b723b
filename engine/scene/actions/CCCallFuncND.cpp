/*
 * Calls back with the running node and a data pointer. Both callback and pointer are stored at
 * creation and used by this class's own execute, so the callbacks of the two base classes stay
 * unset.
 */
#include "scene/actions/CCCallFuncND.h"

#include <functional>

#include "scene/CCNode.h"
#include "scene/ccObjectHelpers.h"

CCCallFuncND* CCCallFuncND::create(CCObject* selectorTarget, SEL_CallFuncND selector, void* data)
{
    return ccCreateWith<CCCallFuncND>(
        [&](CCCallFuncND* c) { return c->initWithTarget(selectorTarget, selector, data); });
}

bool CCCallFuncND::initWithTarget(CCObject* selectorTarget, SEL_CallFuncND selector, void* data)
{
    CCCallFunc::initWithTarget(selectorTarget);
    m_pCallFuncND = selector;
    m_pData = data;
    return true;
}

CCObject* CCCallFuncND::copyWithZone(CCZone* zone)
{
    CCCallFuncND* copy = ccCopyTarget<CCCallFuncND>(zone);
    CCZone base(copy);
    CCCallFunc::copyWithZone(&base);
    // The pointer is copied, not the data behind it, so that data must outlive the copies too.
    copy->initWithTarget(m_pSelectorTarget, m_pCallFuncND, m_pData);
    return copy;
}

void CCCallFuncND::execute()
{
    if (m_pCallFuncND && m_pSelectorTarget) {
        std::invoke(m_pCallFuncND, m_pSelectorTarget, m_pTarget, m_pData);
    }
}
