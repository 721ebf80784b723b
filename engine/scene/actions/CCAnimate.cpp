/*
 * Shows the frames of an animation on a sprite as time passes. Initialisation turns the frames'
 * delay units into normalised start times within one play. Each update folds the action's time
 * into the current loop and shows the frames that have become due, with m_nNextFrame marking the
 * first one still to come. A start resets this progress and may remember the sprite's frame, which
 * stop puts back; a target that is no sprite is left alone.
 */
#include "scene/actions/CCAnimate.h"

#include <algorithm>
#include <cmath>

#include "core/CCArray.h"
#include "scene/CCAnimation.h"
#include "scene/CCAnimationFrame.h"
#include "scene/CCSprite.h"
#include "scene/CCSpriteFrame.h"
#include "scene/ccObjectHelpers.h"

CCAnimate::~CCAnimate()
{
    if (m_pAnimation) m_pAnimation->release();
    if (m_pOrigFrame) m_pOrigFrame->release();
}

CCAnimate* CCAnimate::create(CCAnimation* animation)
{
    return ccCreateWith<CCAnimate>([&](CCAnimate* a) { return a->initWithAnimation(animation); });
}

bool CCAnimate::initWithAnimation(CCAnimation* animation)
{
    const float single = animation->getDuration();
    initWithDuration(single * static_cast<float>(animation->getLoops()));
    m_nNextFrame = 0;
    setAnimation(animation);
    ccRetainAssign<CCSpriteFrame>(m_pOrigFrame, nullptr);
    m_uExecutedLoops = 0;

    m_splitTimes.clear();
    // Without time the split times would be 0 / 0; no frame is shown then.
    if (!(single > 0)) return true;
    CCArray* frames = animation->getFrames();
    const unsigned int count = frames ? frames->count() : 0;
    m_splitTimes.reserve(count);
    // Seconds per delay unit. For frames of 1, 2 and 1 units in a play of 2 seconds this is 0.5,
    // and the start times become 0, 0.25 and 0.75.
    const float unit = single / animation->getTotalDelayUnits();
    float accumulated = 0;
    for (unsigned int i = 0; i < count; ++i) {
        m_splitTimes.push_back((accumulated * unit) / single);
        accumulated += static_cast<CCAnimationFrame*>(frames->objectAtIndex(i))->getDelayUnits();
    }
    return true;
}

CCObject* CCAnimate::copyWithZone(CCZone* zone)
{
    CCAnimate* copy = ccCopyTarget<CCAnimate>(zone);
    CCZone base(copy);
    CCActionInterval::copyWithZone(&base);
    // Initialising from the copied animation works out the duration and the split times anew.
    copy->initWithAnimation(ccAutoreleasedCopy(m_pAnimation));
    return copy;
}

void CCAnimate::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Drops a frame remembered from an earlier start, which may belong to another sprite.
    ccRetainAssign<CCSpriteFrame>(m_pOrigFrame, nullptr);
    auto* sprite = dynamic_cast<CCSprite*>(target);
    if (sprite && m_pAnimation->getRestoreOriginalFrame())
        ccRetainAssign(m_pOrigFrame, sprite->displayFrame());
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void CCAnimate::stop()
{
    // Has to happen before the base class's stop, which clears m_pTarget.
    auto* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (sprite && m_pOrigFrame && m_pAnimation->getRestoreOriginalFrame())
        sprite->setDisplayFrame(m_pOrigFrame);
    CCActionInterval::stop();
}

void CCAnimate::update(float t)
{
    // A time of 1 is not folded, since that would turn it into 0 and the last frames of the final
    // loop would not be reached.
    if (t < 1) {
        // With 3 loops, a time of 0.6 becomes 1.8: loop number 1, and 0.8 of the way through that
        // play.
        t *= static_cast<float>(m_pAnimation->getLoops());
        const unsigned int loopNumber = t > 0 ? static_cast<unsigned int>(t) : 0;
        // A new loop starts the frames again; however many loops a frame skipped, it counts one.
        if (loopNumber > m_uExecutedLoops) {
            m_nNextFrame = 0;
            ++m_uExecutedLoops;
        }
        t = fmodf(t, 1.0f);
    }

    auto* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    CCArray* frames = m_pAnimation->getFrames();
    if (!sprite || !frames) return;
    // Frames added after initialisation have no split time and are never shown.
    const unsigned int count = std::min<unsigned int>(frames->count(), m_splitTimes.size());
    // All frames that are due get set in turn, so after a long step the sprite ends on the latest
    // of them.
    for (unsigned int i = m_nNextFrame; i < count; ++i) {
        if (m_splitTimes[i] > t) break;
        auto* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(i));
        sprite->setDisplayFrame(frame->getSpriteFrame());
        m_nNextFrame = static_cast<int>(i) + 1;
    }
}

CCFiniteTimeAction* CCAnimate::reverse()
{
    CCArray* frames = m_pAnimation->getFrames();
    const unsigned int count = frames ? frames->count() : 0;
    CCArray* reversed = CCArray::createWithCapacity(count);
    for (unsigned int i = count; i > 0; --i) {
        reversed->addObject(ccAutoreleasedCopy(frames->objectAtIndex(i - 1)));
    }
    CCAnimation* animation =
        CCAnimation::create(reversed, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    animation->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return create(animation);
}

CCAnimation* CCAnimate::getAnimation()
{
    return m_pAnimation;
}

void CCAnimate::setAnimation(CCAnimation* animation)
{
    ccRetainAssign(m_pAnimation, animation);
}
