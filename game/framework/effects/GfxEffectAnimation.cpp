/*
 * Plays numbered sprite frames in an endless loop. The create function stores the settings and
 * hands the effect to placeAndPlay; play then makes the sprite from frame 0 and chains wait,
 * forward run and optional backward run into one repeated action.
 */
#include "framework/effects/GfxEffectAnimation.h"

#include <string>

#include "core/CCString.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "scene/actions/CCAnimate.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCHide.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"

GfxEffectAnimation* GfxEffectAnimation::create(const char* frameNameFormat, int frameCount, float duration,
                                               float wait, int hideLastFrame, int showReverse,
                                               const CCRect& bounds, CCNode* parent)
{
    auto* effect = new GfxEffectAnimation();
    // Copied into a string member, so the caller's text need not outlive the call. The fields are
    // filled before placeAndPlay because play reads them.
    effect->m_format = frameNameFormat;
    effect->m_frameCount = frameCount;
    effect->m_duration = duration;
    effect->m_wait = wait;
    effect->m_hideLastFrame = hideLastFrame;
    effect->m_showReverse = showReverse;
    return static_cast<GfxEffectAnimation*>(placeAndPlay(effect, bounds, parent));
}

void GfxEffectAnimation::play()
{
    MIEffect::play();
    // Without frame 0 the sprite starts empty (logged) and shows the later frames it reaches.
    const std::string firstName = safeFormat(m_format.c_str(), 0);
    const float width = frameWidthRatio(firstName.c_str(), 1.0f, this);
    MISprite* sprite = MISprite::createWithSpriteFrameName(firstName.c_str(), CCRect(0.5f, 0.5f, width, 1), this, 1);
    // One frame: a still picture, with no delay to divide by.
    if (m_frameCount == 1) return;

    // Frames are spaced by the gaps between them: 5 frames over 2 s have 4 gaps, so the delay is
    // 0.5 s. A count below 1 gets 0 instead of a negative delay.
    const float delay = m_frameCount > 1 ? m_duration / static_cast<float>(m_frameCount - 1) : 0;
    CCAnimate* forward = createFrameAnimate(m_format.c_str(), m_frameCount, delay);
    CCAnimate* backward = createFrameAnimateReverse(m_format.c_str(), m_frameCount, delay);
    // Both directions must exist even if only the forward one is used; otherwise the sprite stays
    // as it was created.
    if (forward == nullptr || backward == nullptr) return;

    CCFiniteTimeAction* pass = CCDelayTime::create(m_wait);
    // Each call wraps what has been built so far and the next action into a new pair, so the order
    // of calls below is the order of play.
    const auto then = [&pass](CCFiniteTimeAction* next) { pass = CCSequence::createWithTwoActions(pass, next); };
    // Undoes the hide that ended the previous pass. It comes after the wait, which keeps the
    // sprite hidden between passes; during the very first wait it is still visible.
    if (m_hideLastFrame != 0) then(CCShow::create());
    then(forward);
    if (m_showReverse != 0) then(backward);
    if (m_hideLastFrame != 0) then(CCHide::create());
    // The cast holds because at least the forward run has been added, so pass is a sequence by now
    // and no longer the bare delay.
    sprite->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(pass)));
}
