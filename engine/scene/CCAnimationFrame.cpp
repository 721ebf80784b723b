/*
 * Holds a sprite frame, its delay units and optional user info, keeping a reference to both
 * objects from their setters until they are replaced or the destructor releases them.
 */
#include "scene/CCAnimationFrame.h"

#include "core/CCDictionary.h"
#include "scene/CCSpriteFrame.h"
#include "scene/ccObjectHelpers.h"

CCAnimationFrame::~CCAnimationFrame()
{
    if (m_pSpriteFrame) m_pSpriteFrame->release();
    if (m_pUserInfo) m_pUserInfo->release();
}

CCObject* CCAnimationFrame::copyWithZone(CCZone* zone)
{
    CCAnimationFrame* copy = ccCopyTarget<CCAnimationFrame>(zone);
    // The copied sprite frame is autoreleased and the setter takes its own reference, so nothing
    // has to be released here. A missing sprite frame or user info stays null in the copy.
    copy->setSpriteFrame(m_pSpriteFrame ? ccAutoreleasedCopy(m_pSpriteFrame) : nullptr);
    copy->setDelayUnits(m_fDelayUnits);
    copy->setUserInfo(m_pUserInfo ? ccAutoreleasedCopy(m_pUserInfo) : nullptr);
    return copy;
}

CCSpriteFrame* CCAnimationFrame::getSpriteFrame()
{
    return m_pSpriteFrame;
}

void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* spriteFrame)
{
    ccRetainAssign(m_pSpriteFrame, spriteFrame);
}

float CCAnimationFrame::getDelayUnits()
{
    return m_fDelayUnits;
}

void CCAnimationFrame::setDelayUnits(float delayUnits)
{
    m_fDelayUnits = delayUnits;
}

CCDictionary* CCAnimationFrame::getUserInfo()
{
    return m_pUserInfo;
}

void CCAnimationFrame::setUserInfo(CCDictionary* userInfo)
{
    ccRetainAssign(m_pUserInfo, userInfo);
}
