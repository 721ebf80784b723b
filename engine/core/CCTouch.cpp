/*
 * Keeps the newest, previous and first point of a touch and converts the newest to GL coordinates
 * on request.
 */
#include "core/CCTouch.h"

#include "core/CCDirector.h"

void CCTouch::setTouchInfo(int id, float x, float y)
{
    m_nId = id;
    m_prevPoint = m_point;
    m_point = CCPoint(x, y);
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

CCPoint CCTouch::getLocation() const
{
    return CCDirector::sharedDirector()->convertToGL(m_point);
}
