/*
 * Turns the node's visibility on at any update, whatever the time passed in, and does nothing
 * without a target. Its reverse is a CCHide.
 */
#include "scene/actions/CCShow.h"

#include "scene/CCNode.h"
#include "scene/actions/CCHide.h"
#include "scene/ccObjectHelpers.h"

CCShow* CCShow::create()
{
    return ccCreate<CCShow>();
}

CCObject* CCShow::copyWithZone(CCZone* zone)
{
    CCShow* copy = ccCopyTarget<CCShow>(zone);
    CCZone base(copy);
    return CCActionInstant::copyWithZone(&base);
}

void CCShow::update(float)
{
    if (m_pTarget) m_pTarget->setVisible(true);
}

CCFiniteTimeAction* CCShow::reverse()
{
    return CCHide::create();
}
