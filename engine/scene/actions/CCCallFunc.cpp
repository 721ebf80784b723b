/*
 * Calls a member function without arguments on a retained object each time the action is updated.
 * The object is set through initWithTarget and the function directly, by both create and the copy.
 */
#include "scene/actions/CCCallFunc.h"

#include "scene/ccObjectHelpers.h"

CCCallFunc::~CCCallFunc()
{
    if (m_pSelectorTarget) m_pSelectorTarget->release();
}

CCCallFunc* CCCallFunc::create(CCObject* selectorTarget, SEL_CallFunc selector)
{
    return ccCreateWith<CCCallFunc>([&](CCCallFunc* c) {
        if (!c->initWithTarget(selectorTarget)) return false;
        c->m_pCallFunc = selector;
        return true;
    });
}

bool CCCallFunc::initWithTarget(CCObject* selectorTarget)
{
    ccRetainAssign(m_pSelectorTarget, selectorTarget);
    return true;
}

CCObject* CCCallFunc::copyWithZone(CCZone* zone)
{
    CCCallFunc* copy = ccCopyTarget<CCCallFunc>(zone);
    CCZone base(copy);
    CCActionInstant::copyWithZone(&base);
    // The object itself is not copied: both actions call the same one, each holding its own
    // reference.
    copy->initWithTarget(m_pSelectorTarget);
    copy->m_pCallFunc = m_pCallFunc;
    return copy;
}

void CCCallFunc::update(float)
{
    execute();
}

void CCCallFunc::execute()
{
    if (m_pCallFunc && m_pSelectorTarget) (m_pSelectorTarget->*m_pCallFunc)();
}
