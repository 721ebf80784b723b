/*
 * Provides the base behaviour of an action: it binds and unbinds a target, does nothing when
 * stepped and reports done at once.
 */
#include "scene/actions/CCAction.h"

CCObject* CCAction::copyWithZone(CCZone* zone)
{
    // An object in the zone is a subclass's copy waiting to be filled in.
    CCAction* copy =
        (zone && zone->m_pCopyObject) ? static_cast<CCAction*>(zone->m_pCopyObject) : new CCAction();
    copy->m_nTag = m_nTag;
    return copy;
}

void CCAction::update(float) {}

bool CCAction::isDone()
{
    return true;
}

void CCAction::startWithTarget(CCNode* target)
{
    m_pOriginalTarget = target;
    m_pTarget = target;
}

void CCAction::stop()
{
    m_pTarget = nullptr;
}

void CCAction::step(float) {}
