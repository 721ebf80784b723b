/*
 * Keeps a fixed number of sparks rising from random places in the effect. play looks up the loaded
 * texture, makes the shared batch and launches the first sparks; from then on each spark's action
 * sequence calls launch again as it ends, so the effect needs no timer. launch relies on the batch
 * and the flame width that play sets.
 */
#include "framework/effects/GfxEffectSmallFlame.h"

#include "core/CCLog.h"
#include "core/textures/CCTextureCache.h"
#include "framework/MIRandom.h"
#include "framework/MIUtils.h"
#include "framework/ui/MISprite.h"
#include "scene/CCSpriteBatchNode.h"
#include "scene/actions/CCCallFuncN.h"
#include "scene/actions/CCDelayTime.h"
#include "scene/actions/CCFadeOut.h"
#include "scene/actions/CCHide.h"
#include "scene/actions/CCMoveBy.h"
#include "scene/actions/CCRemoveSelf.h"
#include "scene/actions/CCScaleBy.h"
#include "scene/actions/CCSequence.h"
#include "scene/actions/CCShow.h"
#include "scene/actions/CCSpawn.h"

GfxEffectSmallFlame::~GfxEffectSmallFlame()
{
    // Gives back the reference taken in play; the batch is still null if the texture was not
    // loaded.
    if (m_batch != nullptr) m_batch->release();
}

GfxEffectSmallFlame* GfxEffectSmallFlame::create(const char* image, const ccColor3B& color, float flameHeight,
                                                 int flameCount, float wait, float duration,
                                                 const CCRect& bounds, CCNode* parent)
{
    auto* effect = new GfxEffectSmallFlame();
    effect->m_image = image;
    effect->m_color = color;
    effect->m_flameHeight = flameHeight;
    effect->m_flameCount = flameCount;
    effect->m_wait = wait;
    effect->m_duration = duration;
    return static_cast<GfxEffectSmallFlame*>(placeAndPlay(effect, bounds, parent));
}

void GfxEffectSmallFlame::play()
{
    MIEffect::play();
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(m_image.c_str());
    if (texture == nullptr) {
        CCLog("GfxEffectSmallFlame: image %s is not loaded", m_image.c_str());
        return;
    }
    // Must come before the first launch, which sizes every flame with it.
    m_flameWidth = imageWidthRatio(m_image.c_str(), m_flameHeight, this);
    m_batch = CCSpriteBatchNode::create(texture, static_cast<unsigned int>(m_flameCount));
    m_batch->retain();
    m_batch->setPosition(CCPointZero);
    addChild(m_batch);
    for (int i = 0; i < m_flameCount; ++i) launch(nullptr);
}

void GfxEffectSmallFlame::launch(CCNode*)
{
    const float x = MIRandom::unit();
    const float y = MIRandom::unit();
    MISprite* flame = MISprite::create(m_image.c_str(), CCRect(x, y, m_flameWidth, m_flameHeight), this, 0);
    m_batch->addChild(flame);
    flame->setColor(m_color);
    const float delay = m_wait * MIRandom::unit();
    // With a duration of 4 and a draw of 0.5, life is 2 + 1 = 3 seconds.
    const float life = m_duration / 2 + m_duration * MIRandom::unit() / 2;
    // Scaling the distance by life gives all sparks of one height the same average speed, five
    // heights a second: a flame 20 high living 3 seconds rises 300.
    const float rise = flame->boundingBox().size.height * life * 5;
    // The spark that ends starts its successor, then takes itself away.
    flame->runAction(CCSequence::create(
        CCHide::create(), CCDelayTime::create(delay), CCShow::create(),
        CCSpawn::create(CCMoveBy::create(life, CCPoint(0, rise)), CCScaleBy::create(life, 0.001f),
                        CCFadeOut::create(life), nullptr),
        CCCallFuncN::create(this, callfuncN_selector(GfxEffectSmallFlame::launch)), CCRemoveSelf::create(true),
        nullptr));
}
