/*
 * Shows one centred image and turns it without end. The creator stores the settings before
 * placeAndPlay, because that call runs play, which reads them.
 */
#include "framework/effects/GfxEffectRotate.h"

#include "scene/CCSprite.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCRotateBy.h"

GfxEffectRotate* GfxEffectRotate::create(const char* image, float rotateDuration, const CCRect& bounds,
                                         CCNode* parent)
{
    auto* effect = new GfxEffectRotate();
    effect->m_image = image;
    effect->m_rotateDuration = rotateDuration;
    return static_cast<GfxEffectRotate*>(placeAndPlay(effect, bounds, parent));
}

void GfxEffectRotate::play()
{
    MIEffect::play();
    CCSprite* sprite = addCentredImage(m_image.c_str());
    // A turn that takes no time cannot be shown: the image stands still.
    if (m_rotateDuration <= 0) return;
    // Each 360 degree turn ends at the angle it began with, so the repeats join without a jump.
    sprite->runAction(CCRepeatForever::create(CCRotateBy::create(m_rotateDuration, 360)));
}
