/*
 * Moves a node's colour channel by channel from the one it has at start to a fixed one. The node
 * is reached through CCRGBAProtocol, so both start and update test for that interface before using
 * it.
 */
#include "scene/actions/CCTintTo.h"

#include <algorithm>

#include "scene/CCNode.h"
#include "scene/CCRGBAProtocol.h"
#include "scene/ccObjectHelpers.h"

namespace {

// The cast drops the fraction: from 0 to 255 at t = 0.5 gives 127.5, stored as 127.
GLubyte blend(GLubyte from, GLubyte to, float t)
{
    // Clamped so that a caller passing a time outside [0, 1] cannot overflow the byte.
    return static_cast<GLubyte>(std::clamp(from + (to - from) * t, 0.0f, 255.0f));
}

}  // namespace

CCTintTo* CCTintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue)
{
    return ccCreateWith<CCTintTo>(
        [&](CCTintTo* a) { return a->initWithDuration(duration, red, green, blue); });
}

bool CCTintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue)
{
    CCActionInterval::initWithDuration(duration);
    m_to = {red, green, blue};
    return true;
}

CCObject* CCTintTo::copyWithZone(CCZone* zone)
{
    CCTintTo* copy = ccCopyTarget<CCTintTo>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    copy->initWithDuration(m_fDuration, m_to.r, m_to.g, m_to.b);
    return copy;
}

void CCTintTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // For a node without the interface m_from keeps its old value, which is harmless because
    // update then returns early.
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(target)) m_from = rgba->getColor();
}

void CCTintTo::update(float t)
{
    // The cast also yields null for a null target, so one test covers both cases.
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pTarget);
    if (!rgba) return;
    rgba->setColor({blend(m_from.r, m_to.r, t), blend(m_from.g, m_to.g, t), blend(m_from.b, m_to.b, t)});
}
