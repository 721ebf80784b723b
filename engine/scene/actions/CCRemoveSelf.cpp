/*
 * Takes the node out of its parent when updated, passing on the cleanup choice made at creation.
 */
#include "scene/actions/CCRemoveSelf.h"

#include "scene/CCNode.h"
#include "scene/ccObjectHelpers.h"

CCRemoveSelf* CCRemoveSelf::create(bool cleanup)
{
    return ccCreateWith<CCRemoveSelf>([&](CCRemoveSelf* r) { return r->init(cleanup); });
}

bool CCRemoveSelf::init(bool cleanup)
{
    m_bIsNeedCleanUp = cleanup;
    return true;
}

CCObject* CCRemoveSelf::copyWithZone(CCZone* zone)
{
    CCRemoveSelf* copy = ccCopyTarget<CCRemoveSelf>(zone);
    CCZone base(copy);
    CCActionInstant::copyWithZone(&base);
    copy->init(m_bIsNeedCleanUp);
    return copy;
}

void CCRemoveSelf::update(float)
{
    // Cleanup can drop this action too, so no member is touched after the call.
    if (m_pTarget) m_pTarget->removeFromParentAndCleanup(m_bIsNeedCleanUp);
}

CCFiniteTimeAction* CCRemoveSelf::reverse()
{
    // A removal has no opposite here, so the reverse removes as well.
    return create(m_bIsNeedCleanUp);
}
