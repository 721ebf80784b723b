/*
 * Shows one image that fades in and out in an endless loop. The create function stores the timings
 * before placeAndPlay, because play builds the whole action chain from them.
 */
#include "framework/effects/GfxEffectFade.h"

#include "scene/CCSprite.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeIn.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"

GfxEffectFade* GfxEffectFade::create(const char* image, float fadeIn, float keep, float fadeOut, float wait,
                                     const CCRect& bounds, CCNode* parent)
{
    auto* effect = new GfxEffectFade();
    effect->m_image = image;
    effect->m_fadeIn = fadeIn;
    effect->m_keep = keep;
    effect->m_fadeOut = fadeOut;
    effect->m_wait = wait;
    return static_cast<GfxEffectFade*>(placeAndPlay(effect, bounds, parent));
}

void GfxEffectFade::play()
{
    MIEffect::play();
    CCSprite* sprite = addCentredImage(m_image.c_str());
    // Without this the image could show at full opacity before the first fade step.
    sprite->setOpacity(0);
    // The second pause runs at zero opacity, so 1 s in, 2 s kept, 1 s out and 3 s wait repeat
    // every 7 s. The nullptr ends the argument list.
    sprite->runAction(CCRepeatForever::create(
        CCSequence::create(CCFadeIn::create(m_fadeIn), CCDelayTime::create(m_keep), CCFadeOut::create(m_fadeOut),
                           CCDelayTime::create(m_wait), nullptr)));
}
