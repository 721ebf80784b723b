/*
 * Builds animations from plain sprite frames or from ready animation frames, and keeps a running
 * total of their delay units from which the duration is worked out. Both initializers fill the
 * frames array through setFrames and then add to the total, so they expect a new object whose
 * total is still zero. Copying goes through the second initializer.
 */
#include "scene/CCAnimation.h"

#include "core/CCArray.h"
#include "scene/CCAnimationFrame.h"
#include "scene/CCSpriteFrame.h"
#include "scene/ccObjectHelpers.h"

CCAnimation::~CCAnimation()
{
    if (m_pFrames) m_pFrames->release();
}

CCAnimation* CCAnimation::createWithSpriteFrames(CCArray* spriteFrames, float delay)
{
    return ccCreateWith<CCAnimation>(
        [&](CCAnimation* a) { return a->initWithSpriteFrames(spriteFrames, delay); });
}

CCAnimation* CCAnimation::create(CCArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    return ccCreateWith<CCAnimation>(
        [&](CCAnimation* a) { return a->initWithAnimationFrames(animationFrames, delayPerUnit, loops); });
}

bool CCAnimation::initWithSpriteFrames(CCArray* spriteFrames, float delay)
{
    m_uLoops = 1;
    m_fDelayPerUnit = delay;
    setFrames(CCArray::create());
    // A null array counts as empty: the animation gets no frames and init still succeeds. Eight
    // sprite frames with a delay of 0.25 give 8 units and a duration of 2 seconds.
    const unsigned int count = spriteFrames ? spriteFrames->count() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        auto* frame = new CCAnimationFrame();
        frame->setSpriteFrame(static_cast<CCSpriteFrame*>(spriteFrames->objectAtIndex(i)));
        frame->setDelayUnits(1);
        m_pFrames->addObject(frame);
        // The array holds its own reference, so the one from new is given up here.
        frame->release();
        m_fTotalDelayUnits += 1;
    }
    return true;
}

bool CCAnimation::initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops)
{
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    // A missing array, or one whose frames cannot be copied, leaves the animation without frames
    // rather than without a frames array.
    CCArray* frames = animationFrames ? CCArray::createWithArray(animationFrames) : nullptr;
    setFrames(frames ? frames : CCArray::create());
    for (unsigned int i = 0; i < m_pFrames->count(); ++i) {
        m_fTotalDelayUnits += static_cast<CCAnimationFrame*>(m_pFrames->objectAtIndex(i))->getDelayUnits();
    }
    return true;
}

CCObject* CCAnimation::copyWithZone(CCZone* zone)
{
    CCAnimation* copy = ccCopyTarget<CCAnimation>(zone);
    // The initializer copies the frames and sums their units again; the restore flag is not among
    // its parameters and has to be carried over separately.
    copy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
    copy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return copy;
}

float CCAnimation::getTotalDelayUnits()
{
    return m_fTotalDelayUnits;
}

float CCAnimation::getDelayPerUnit()
{
    return m_fDelayPerUnit;
}

void CCAnimation::setDelayPerUnit(float delayPerUnit)
{
    m_fDelayPerUnit = delayPerUnit;
}

float CCAnimation::getDuration()
{
    return m_fTotalDelayUnits * m_fDelayPerUnit;
}

CCArray* CCAnimation::getFrames()
{
    return m_pFrames;
}

// Swaps the array only. The total delay units, and with them getDuration, stay as the initializer
// left them.
void CCAnimation::setFrames(CCArray* frames)
{
    ccRetainAssign(m_pFrames, frames);
}

bool CCAnimation::getRestoreOriginalFrame()
{
    return m_bRestoreOriginalFrame;
}

void CCAnimation::setRestoreOriginalFrame(bool restoreOriginalFrame)
{
    m_bRestoreOriginalFrame = restoreOriginalFrame;
}

unsigned int CCAnimation::getLoops()
{
    return m_uLoops;
}

void CCAnimation::setLoops(unsigned int loops)
{
    m_uLoops = loops;
}
