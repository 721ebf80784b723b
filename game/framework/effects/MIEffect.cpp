/*
 * Places an effect, adds it to its parent and starts it.
 */
#include "framework/effects/MIEffect.h"

#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"

void MIEffect::play()
{
    CCNode::init();
}

MIEffect* MIEffect::placeAndPlay(MIEffect* effect, const CCRect& bounds, CCNode* parent)
{
    coverRelativeRect(effect, bounds, parent);
    parent->addChild(effect);
    effect->play();
    // Gives up the creator's reference; the parent's own reference keeps the effect alive.
    effect->autorelease();
    return effect;
}

CCSprite* MIEffect::addCentredImage(const char* image)
{
    const float width = imageWidthRatio(image, 1.0f, this);
    return MISprite::create(image, CCRect(0.5f, 0.5f, width, 1.0f), this, 1);
}
