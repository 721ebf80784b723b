/*
 * Hides the node when updated, whatever the time passed in; the reverse is a plain show, which is
 * told nothing of the node's earlier visibility.
 */
#include "scene/actions/CCHide.h"

#include "scene/CCNode.h"
#include "scene/actions/CCShow.h"
#include "scene/ccObjectHelpers.h"

CCHide* CCHide::create()
{
    return ccCreate<CCHide>();
}

CCObject* CCHide::copyWithZone(CCZone* zone)
{
    CCHide* copy = ccCopyTarget<CCHide>(zone);
    CCZone base(copy);
    return CCActionInstant::copyWithZone(&base);
}

void CCHide::update(float)
{
    if (m_pTarget) m_pTarget->setVisible(false);
}

CCFiniteTimeAction* CCHide::reverse()
{
    return CCShow::create();
}
