/*
 * Moves one image back and forth between the effect's centre and a point of its parent. play needs
 * that parent, so placeAndPlay adds the effect to it first.
 */
#include "framework/effects/GfxEffectShift.h"

#include "scene/CCSprite.h"
#include "scene/actions/CCEaseSineInOut.h"
#include "scene/actions/CCMoveTo.h"
#include "scene/actions/CCRepeatForever.h"
#include "scene/actions/CCSequence.h"

GfxEffectShift* GfxEffectShift::create(const char* image, const CCPoint& endPosition, float duration, bool flip,
                                       const CCRect& bounds, CCNode* parent)
{
    auto* effect = new GfxEffectShift();
    effect->m_image = image;
    effect->m_endPosition = endPosition;
    effect->m_duration = duration;
    effect->m_flip = flip;
    return static_cast<GfxEffectShift*>(placeAndPlay(effect, bounds, parent));
}

void GfxEffectShift::play()
{
    MIEffect::play();
    CCSprite* sprite = addCentredImage(m_image.c_str());
    const CCPoint start = sprite->getPosition();
    // Played once it is in its parent.
    CCNode* parent = getParent();
    const CCSize parentSize = parent->getContentSize();
    // The sprite moves in the effect's space, so the parent's point goes through world space. An
    // end of (0.5, 0.25) in an 800 by 600 parent is (400, 150); with the unscaled effect's lower
    // left corner at (300, 100) in that parent, the target is (100, 50).
    const CCPoint target = convertToNodeSpace(parent->convertToWorldSpace(
        CCPoint(m_endPosition.x * parentSize.width, m_endPosition.y * parentSize.height)));
    sprite->setFlipX(m_flip);
    sprite->runAction(CCRepeatForever::create(
        CCSequence::create(CCEaseSineInOut::create(CCMoveTo::create(m_duration, target)),
                           CCEaseSineInOut::create(CCMoveTo::create(m_duration, start)), nullptr)));
}
